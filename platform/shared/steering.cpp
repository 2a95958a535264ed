/*
 * Turns the player's key and pad names into choices, and reduces keys and pads to the same two
 * button bits. A key press passes through which(), whose bits take() records, and held() then
 * gives the buttons; a pad's state goes through pad_buttons() in one step. ButtonUnion keeps the
 * bits of each source apart and reports only what changes in their union.
 */
#include "platform/shared/steering.h"

#include <utility>

namespace platform {
namespace {

// "A,d" as "a" and "d": two names with a comma between, spaces round each
// dropped, in lower case; none for another number of names or an empty one.
std::optional<std::pair<std::string, std::string>> two_names(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
    const auto word = [](std::string_view part) {
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
        std::string lower(part);
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return lower;
    };
    std::pair<std::string, std::string> names{word(text.substr(0, comma)), word(text.substr(comma + 1))};
    // Compared after trimming and lowering, so "A, a" is one name twice and gives none.
    if (names.first.empty() || names.second.empty() || names.first == names.second) return std::nullopt;
    return names;
}

std::optional<SteerKey> steer_key_of(std::string_view name) {
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return SteerKey{PcKey::Letter, name[0]};
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return SteerKey{PcKey::Digit, name[0]};
    for (const SteerKeyName& named : STEER_KEY_NAMES)
        if (named.name == name) return SteerKey{named.key, 0};
    return std::nullopt;
}

std::optional<unsigned> pad_button_of(std::string_view name) {
    for (const PadButtonName& named : PAD_BUTTON_NAMES)
        if (named.name == name) return pad_bit(named.button);
    return std::nullopt;
}

// "x, y or z" of a table's names, after the words before them.
template <typename Table>
std::string said(std::string text, const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Text that starts empty gets no separator before its first name.
        if (!text.empty()) text += i + 1 == table.size() ? " or " : ", ";
        text += table[i].name;
    }
    return text;
}

}  // namespace

ButtonChange ButtonUnion::set(ButtonSource source, std::int16_t bits) {
    const std::int16_t before = all();
    held_[static_cast<std::size_t>(source)] = bits;
    const std::int16_t after = all();
    // With the mouse holding 1, keys going to 3 press only 2; when the mouse then lets go, the
    // union is still 3 and nothing is released.
    return {static_cast<std::int16_t>(after & ~before), static_cast<std::int16_t>(before & ~after)};
}

ButtonChange ButtonUnion::clear() {
    const std::int16_t before = all();
    held_.fill(0);
    return {0, before};
}

std::int16_t ButtonUnion::all() const {
    std::int16_t bits = 0;
    for (std::int16_t held : held_) bits = static_cast<std::int16_t>(bits | held);
    return bits;
}

std::optional<SteerKeyChoice> steer_keys_named(std::string_view names) {
    const auto words = two_names(names);
    if (!words) return std::nullopt;
    const auto left = steer_key_of(words->first), right = steer_key_of(words->second);
    if (!left || !right) return std::nullopt;
    // One key a button: the second slot stays Other, which which() never matches.
    return SteerKeyChoice{{*left, SteerKey{}}, {*right, SteerKey{}}};
}

std::string steer_key_name(const SteerKey& key) {
    if (key.key == PcKey::Letter || key.key == PcKey::Digit) return std::string(1, key.letter);
    for (const SteerKeyName& named : STEER_KEY_NAMES)
        if (named.key == key.key) return std::string(named.name);
    // Reached for Other, an empty slot, and for any key that the table does not list.
    return {};
}

std::string steer_key_names_said() { return said("a letter, a digit", STEER_KEY_NAMES); }

unsigned SteeringKeys::which(const KeyPress& press) const {
    // Other has to be refused here, since an empty slot holds Other too and would match every key
    // without a name of its own.
    if (press.ctrl || press.alt || press.key == PcKey::Other) return 0;
    const auto is = [&press](const SteerKey& key) {
        if (key.key != press.key) return false;
        // Letters share one key code, as do digits, so the character decides between them; for the
        // rest the code is enough.
        return (key.key != PcKey::Letter && key.key != PcKey::Digit) || key.letter == press.letter;
    };
    // Bits 1 and 2 the left button's keys, 4 and 8 the right one's.
    unsigned bits = 0;
    for (std::size_t i = 0; i < 2; ++i) {
        // With the default keys, Left gives 1, Z 2, Right 4 and X 8.
        if (is(keys_.left[i])) bits |= 1u << i;
        if (is(keys_.right[i])) bits |= 4u << i;
    }
    return bits;
}

bool SteeringKeys::take(unsigned key, bool down, bool in_stage) {
    if (key == 0) return false;
    if (down) {
        // On the text screens they are keys as ever.
        if (!in_stage && (down_ & key) == 0) return false;
        // Reached outside a stage too when the key is already down, so a key that began to steer
        // goes on steering through its repeats after the stage ends.
        down_ |= key;
        return true;
    }
    // An up with no recorded down is not taken, and the caller treats it as an ordinary key.
    if ((down_ & key) == 0) return false;
    down_ &= ~key;
    return true;
}

std::int16_t SteeringKeys::held() const {
    // Each key has its own bit, so with Left and Z both down (3), letting go of Z leaves 1 and the
    // left button stays held.
    return static_cast<std::int16_t>(((down_ & 3u) ? LEFT_BUTTON : 0) | ((down_ & 12u) ? RIGHT_BUTTON : 0));
}

std::optional<PadChoice> pad_buttons_named(std::string_view names) {
    const auto words = two_names(names);
    if (!words) return std::nullopt;
    const auto left = pad_button_of(words->first), right = pad_button_of(words->second);
    if (!left || !right) return std::nullopt;
    return PadChoice{*left, *right};
}

std::string pad_button_names_said() { return said("", PAD_BUTTON_NAMES); }

std::int16_t pad_buttons(const PadState& pad, const PadChoice& choice) {
    unsigned pressed = pad.pressed;
    // The triggers become bits like the other buttons, so the choice needs no special case: at
    // exactly 0.5 the left one counts, and with the default choice holds the left button.
    if (pad.left_trigger >= TRIGGER_HELD) pressed |= pad_bit(PadButton::LeftTrigger);
    if (pad.right_trigger >= TRIGGER_HELD) pressed |= pad_bit(PadButton::RightTrigger);
    return static_cast<std::int16_t>(((pressed & choice.left) ? LEFT_BUTTON : 0) |
                                     ((pressed & choice.right) ? RIGHT_BUTTON : 0));
}

}  // namespace platform
