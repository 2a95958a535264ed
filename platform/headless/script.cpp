/*
 * Turns the text of a script into a Script and then plays it back. Parser takes one line at a time
 * and appends to the script's keys, mouse reads and interrupts; the first error throws with its
 * line number. ScriptStreams then hands these out in the order written. An interrupt's place is
 * given as a count of mouse reads, which the parser adds up while reading and the streams count
 * again while playing, so both must count single reads and not lines.
 */
#include "platform/headless/script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "platform/cp437.h"
#include "platform/exit.h"
#include "platform/pc_keys.h"
#include "platform/shared/quote.h"

namespace platform::headless {
namespace {

// Keys that arrive as a zero and then their PC scan code.
using pc_keys::function_key;
// clang-format off
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 22> EXTENDED_KEYS{{
    {"up", pc_keys::UP},     {"down", pc_keys::DOWN},  {"left", pc_keys::LEFT},   {"right", pc_keys::RIGHT},
    {"home", pc_keys::HOME}, {"end", pc_keys::END},    {"pgup", pc_keys::PGUP},   {"pgdn", pc_keys::PGDN},
    {"ins", pc_keys::INS},   {"del", pc_keys::DEL},    {"f1", function_key(1)},   {"f2", function_key(2)},
    {"f3", function_key(3)}, {"f4", function_key(4)},  {"f5", function_key(5)},   {"f6", function_key(6)},
    {"f7", function_key(7)}, {"f8", function_key(8)},  {"f9", function_key(9)},   {"f10", function_key(10)},
    {"f11", function_key(11)}, {"f12", function_key(12)},
}};
// clang-format on

// clang-format off
constexpr std::array<std::pair<std::string_view, std::uint8_t>, 6> CONTROL_KEYS{{
    {"esc", 27}, {"enter", 13}, {"backspace", 8}, {"tab", 9}, {"space", 32}, {"zero", 0},
}};
// clang-format on

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word of s.
std::string_view take_word(std::string_view& s) {
    s = trim(s);
    std::size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    // When s holds one word, nothing is left and s becomes empty; callers loop on that. A blank s
    // gives an empty word.
    s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return word;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The whole of s must be the number: "12x", an empty text, a leading space or a plus sign all
// fail. So does a value that T cannot hold, which makes the type of out a range check of its own.
// After "12x" out may already hold 12, so it is of use only when the result is true.
template <typename T>
bool parse_number(std::string_view s, T& out) {
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    return error == std::errc{} && end == s.data() + s.size();
}

// Holds what one line has to know of those before it: the entries a list still lacks, whether
// 'end' was seen, and the mouse reads so far. The script is filled in place and must outlive the
// parser.
class Parser {
public:
    explicit Parser(Script& script) : script_(script) {}

    void line(int number, std::string_view text) {
        number_ = number;
        text = trim(text);
        // Blank lines and comments leave before the checks below, so they may stand between a
        // list's entries and after 'end'.
        if (text.empty() || text.front() == '#') return;
        std::string_view rest = text;
        std::string_view word = take_word(rest);
        // While a list is owed entries no other directive gets through, so the entries follow
        // their 'list' directly.
        if (entries_left_ > 0 && word != "entry")
            fail("the list needs " + std::to_string(entries_left_) + " more 'entry' lines");
        if (ended_) fail("nothing may follow 'end'");
        if (word == "format") {
            format(number, rest);
        } else if (word == "list" || word == "entry" || word == "delay-unit" || word == "processor" ||
                   word == "result" || word == "end") {
            if (script_.format < 2) fail(quoted(word) + " needs 'format 2' on the file's first line");
            recording_line(word, rest);
        } else if (word == "keys") {
            // Cut from the whole line and not from rest, because take_word trims rest and would
            // lose leading spaces that are keys: "keys", two spaces and "a" means a space and then
            // an a.
            keys(text.substr(4));
        } else if (word == "key") {
            named_keys(rest);
        } else if (word == "break" && rest.empty()) {
            script_.keys.push_back({KeyEvent::Kind::Break, 0});
        } else if (word == "close" && rest.empty()) {
            script_.keys.push_back({KeyEvent::Kind::Close, 0});
        } else if (word == "break" || word == "close") {
            fail(quoted(word) + " takes no argument, not " + quoted(rest));
        } else if (word == "mouse") {
            mouse(rest);
        } else if (word == "graphics") {
            if (rest != "fail") fail("'graphics' takes one word, 'fail'");
            script_.graphics_available = false;
        } else {
            fail("unknown directive " + quoted(word));
        }
    }

    // The end of the file: a list must have all its entries.
    void finish() {
        // line notices a short list only when another directive follows it; this catches one that
        // the file's end cuts off.
        if (entries_left_ > 0) fail("the list needs " + std::to_string(entries_left_) + " more 'entry' lines");
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw ScriptError(number_, what); }

    void format(int number, std::string_view rest) {
        int format = 0;
        // Comments and blank lines count as lines, so none may come before 'format'. This also
        // rules out a second one.
        if (number != 1) fail("'format' belongs on the file's first line");
        if (!parse_number(rest, format) || format < 1) fail("bad format " + quoted(rest) + " (a whole number)");
        if (format > NEWEST_FORMAT)
            fail("a recording of format " + std::to_string(format) + ", newer than this program plays (format " +
                 std::to_string(NEWEST_FORMAT) + " and older)");
        script_.format = format;
    }

    // The directives of format 2 around the two streams.
    void recording_line(std::string_view word, std::string_view rest) {
        if (word == "end") {
            if (!rest.empty()) fail("'end' takes no argument");
            script_.ends = ended_ = true;
        } else if (word == "delay-unit") {
            std::int64_t us = 0;
            if (!parse_number(rest, us) || us < 1 || us > 1'000'000)
                fail("bad delay unit " + quoted(rest) + " (microseconds, 1-1000000)");
            script_.delay_unit_us = us;
        } else if (word == "processor") {
            int processor = 0;
            if (!parse_number(rest, processor) || processor < 1 || processor > 3)
                fail("bad processor class " + quoted(rest) + " (1, 2 or 3)");
            script_.processor = processor;
        } else if (word == "list") {
            int count = -1;
            if (script_.list) fail("a second 'list'");
            if (!parse_number(rest, count) || count < 0 || count > 10)
                fail("bad list size " + quoted(rest) + " (0-10)");
            // Made even for a count of 0, so that an empty list differs from no list at all.
            script_.list.emplace();
            entries_left_ = count;
        } else if (word == "entry") {
            if (entries_left_ == 0) fail("'entry' comes only after 'list N', N times");
            --entries_left_;
            script_.list->push_back(entry(rest));
        } else {  // "result"
            // A later 'result' replaces an earlier one.
            script_.result = entry(rest);
        }
    }

    // "POINTS NAME": the name, after one space, written as keys are.
    ListEntry entry(std::string_view rest) {
        ListEntry entry;
        const std::size_t space = rest.find(' ');
        if (!parse_number(rest.substr(0, space), entry.points))
            fail("bad points " + quoted(rest.substr(0, space)) + " (-32768-32767, then the name)");
        // Points without a name are allowed and leave the name empty.
        if (space == std::string_view::npos) return entry;
        // The name is decoded by text_byte, which can only append to the script's keys. The bytes
        // past this size are then copied into the name and cut off again, so the real keys stay as
        // they were. "120 A\sB" gives 120 points and the three bytes "A B".
        const std::size_t keys_before = script_.keys.size();
        std::string_view name = rest.substr(space + 1);
        while (!name.empty()) text_byte(name);
        for (std::size_t i = keys_before; i < script_.keys.size(); ++i)
            entry.name += static_cast<char>(script_.keys[i].byte);
        script_.keys.resize(keys_before);
        // Counted after decoding, in bytes of the code page: \x41 is one character here, not four.
        if (entry.name.size() > 15) fail("a name longer than 15 characters");
        return entry;
    }

    void byte(std::uint8_t b) { script_.keys.push_back({KeyEvent::Kind::Byte, b}); }

    void keys(std::string_view text) {
        // One separating space; the rest of the line is keys, spaces included
        // (trailing ones were trimmed: write \s for a space at the end).
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        if (text.empty()) fail("'keys' needs at least one key");
        while (!text.empty()) text_byte(text);
    }

    // One character or escape of a text as keys write it, onto the keys.
    void text_byte(std::string_view& text) {
        if (text.front() == '\\') {
            escape(text);
            return;
        }
        char32_t c = 0;
        std::size_t used = cp437::decode_utf8(text, c);
        text.remove_prefix(used);
        auto b = cp437::from_unicode(c);
        // U+FFFD, Unicode's replacement character, is refused whatever the lookup gives for it.
        // fail does not return, so b holds a value below.
        if (c == U'\uFFFD' || !b) fail("a character code page 437 does not have");
        byte(*b);
    }

    void escape(std::string_view& text) {
        if (text.size() < 2) fail("a backslash at the end of the line (write \\\\ for a backslash)");
        char e = text[1];
        char32_t c = 0;
        // Takes the whole character after the backslash, however many bytes it has in UTF-8, so
        // that the error for an unknown escape does not quote half of one.
        const std::string_view written = text.substr(0, 1 + cp437::decode_utf8(text.substr(1), c));
        text.remove_prefix(2);
        switch (e) {
            case 'e': byte(27); return;
            case 'r':
            // Both give 13, the byte that "key enter" gives; no escape but \x0a yields a line
            // feed.
            case 'n': byte(13); return;
            case 'b': byte(8); return;
            case 't': byte(9); return;
            case '0': byte(0); return;
            case 's': byte(32); return;
            case '\\': byte('\\'); return;
            case 'x': {
                // Fewer than two characters left count as bad digits, so text is not read past its
                // end. \x1b gives 1 * 16 + 11 = 27, the same as \e.
                int hi = text.size() >= 2 ? hex_digit(text[0]) : -1;
                int lo = text.size() >= 2 ? hex_digit(text[1]) : -1;
                if (hi < 0 || lo < 0) fail("\\x needs two hex digits");
                byte(static_cast<std::uint8_t>(hi * 16 + lo));
                text.remove_prefix(2);
                return;
            }
            default: fail("unknown escape " + quoted(written));
        }
    }

    void named_keys(std::string_view rest) {
        if (rest.empty()) fail("'key' needs a key name");
        while (!rest.empty()) {
            std::string name(take_word(rest));
            // Key names are matched in lower case, which the subtractions of 'a' below also rely
            // on.
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name.size() == 6 && name.starts_with("ctrl-") && std::isalpha(static_cast<unsigned char>(name[5]))) {
                // ctrl-a is 1 and ctrl-z is 26.
                byte(static_cast<std::uint8_t>(name[5] - 'a' + 1));
                continue;
            }
            if (name.size() == 5 && name.starts_with("alt-") && std::isalpha(static_cast<unsigned char>(name[4]))) {
                // Two events, a zero and then the scan code, so the game needs two calls of
                // next_key to read one such key. The extended keys below work the same way.
                byte(0);
                byte(pc_keys::LETTER_SCAN[static_cast<std::size_t>(name[4] - 'a')]);
                continue;
            }
            bool found = false;
            // No name is in both tables, so at most one of the two loops adds a key. "zero" adds a
            // lone 0 byte, with no scan code after it.
            for (auto [key, code] : CONTROL_KEYS)
                if (key == name) {
                    byte(code);
                    found = true;
                }
            for (auto [key, code] : EXTENDED_KEYS)
                if (key == name) {
                    byte(0);
                    byte(code);
                    found = true;
                }
            if (!found) fail("unknown key name " + quoted(name));
        }
    }

    void mouse(std::string_view rest) {
        if (rest == "none") {
            script_.mouse_present = false;
            return;
        }
        // Only the beginning is compared, since "skip N" may follow; mouse_interrupt checks the
        // exact word and turns away one such as "closed".
        if (rest.starts_with("close") || rest.starts_with("break")) {
            mouse_interrupt(rest);
            return;
        }
        // The 16-bit type sets the range: parse_number refuses 40000.
        std::int16_t values[3] = {};
        const char* names[3] = {"buttons", "x", "y"};
        for (int i = 0; i < 3; ++i) {
            std::string_view word = take_word(rest);
            if (word.empty()) fail("'mouse' needs buttons, x and y (or 'none')");
            if (!parse_number(word, values[i])) fail(std::string("bad mouse ") + names[i] + " " + quoted(word));
        }
        // The line gives buttons, x, y, but the state takes x, y, buttons. "mouse 1 320 200 x5" is
        // button value 1 at (320, 200) for five reads; without a count it is one read.
        MouseRead read{{values[1], values[2], values[0]}, 1};
        if (!rest.empty()) {
            std::string_view word = take_word(rest);
            // "x5" and "*5" mean the same. A count of 0 is refused because mouse_read adds to its
            // use count before comparing, and so would not match it after the first read.
            if (word.size() < 2 || (word[0] != 'x' && word[0] != '*') || !parse_number(word.substr(1), read.count) ||
                read.count == 0)
                fail("bad repeat count " + quoted(word) + " (write x5 for five reads)");
            if (!rest.empty()) fail("too many words after 'mouse'");
        }
        script_.mouse.push_back(read);
        // Adds the repeats and not 1, to agree with the count that mouse_read keeps.
        reads_ += read.count;
    }

    // "mouse close" or "mouse break", then "skip N" for checks to pass first.
    void mouse_interrupt(std::string_view rest) {
        std::string_view word = take_word(rest);
        // After a single "mouse 0 0 0 x5", "mouse close" gets 5 as its place: it is due once five
        // reads are done. Any word but "close" makes a Break here, and the next line throws unless
        // it was "break".
        MouseInterrupt interrupt{word == "close" ? Interrupt::Close : Interrupt::Break, reads_, 0};
        if (word != "close" && word != "break") fail("'mouse' needs buttons, x and y (or 'none', 'close', 'break')");
        if (!rest.empty()) {
            std::string_view skip = take_word(rest);
            std::string_view count = take_word(rest);
            if (skip != "skip" || !parse_number(count, interrupt.skip) || !rest.empty())
                fail("'mouse " + std::string(word) + "' takes nothing more or 'skip N'");
        }
        // reads_ does not go down between lines, so the interrupts are stored in the order they
        // fall due and poll_interrupt needs to look only at the next one.
        script_.interrupts.push_back(interrupt);
    }

    Script& script_;
    int number_ = 0;
    int entries_left_ = 0;  // of the list being read
    bool ended_ = false;
    std::uint64_t reads_ = 0;  // mouse reads written so far
};

}  // namespace

Script parse_script(std::string_view text) {
    Script script;
    Parser parser(script);
    int number = 0;
    // The test for number 0 makes an empty text count as one blank line. A newline at the very end
    // starts no further line, while a last line without one is still read.
    while (!text.empty() || number == 0) {
        ++number;
        std::size_t end = text.find('\n');
        parser.line(number, text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    parser.finish();
    return script;
}

KeyEvent ScriptStreams::next_key() {
    // Tested before the bound, so a script with exactly the bound's number of keys ends with
    // EndOfInput and does not throw. The position stays put, so further calls give the same
    // answer.
    if (next_key_ == script_.keys.size()) return {KeyEvent::Kind::EndOfInput, 0};
    // With a bound of 10, ten keys are handed out and the request for an eleventh throws.
    if (script_.bound && next_key_ == script_.bound->keys)
        throw ReplayTooLong{"the run goes on past " + std::to_string(script_.bound->keys) + " keys"};
    return script_.keys[next_key_++];
}

MouseState ScriptStreams::mouse_read() {
    // Tested before the script's end, unlike in next_key: reads go on after the script has run
    // out, so the bound must still stop a run there.
    if (script_.bound && mouse_reads_ == script_.bound->frames)
        throw ReplayTooLong{"the run goes on past " + std::to_string(script_.bound->frames) + " frames"};
    ++mouse_reads_;
    // An interrupt's skip counts the checks since the latest read, so each read starts that count
    // anew.
    checks_since_read_ = 0;
    if (mouse_index_ == script_.mouse.size()) {
        // Past the script's end the mouse stays where it last was, with its buttons released.
        last_mouse_.buttons = 0;
        return last_mouse_;
    }
    const MouseRead& read = script_.mouse[mouse_index_];
    last_mouse_ = read.state;
    // A read with count 5 is returned five times; the fifth moves on to the next and starts its
    // use count at 0.
    if (++mouse_used_ == read.count) {
        ++mouse_index_;
        mouse_used_ = 0;
    }
    return last_mouse_;
}

Interrupt ScriptStreams::poll_interrupt() {
    // This check is counted before the comparison: with skip 2, the first two checks after the
    // read give None and the third gives the interrupt.
    ++checks_since_read_;
    if (next_interrupt_ == script_.interrupts.size()) return Interrupt::None;
    const MouseInterrupt& next = script_.interrupts[next_interrupt_];
    // One that the reads have passed by (the game read on without a check)
    // comes at once.
    bool due = mouse_reads_ > next.after_reads || (mouse_reads_ == next.after_reads && checks_since_read_ > next.skip);
    if (!due) return Interrupt::None;
    // Each interrupt is given once. Of two due at the same place, the second waits for a later
    // check.
    ++next_interrupt_;
    return next.kind;
}

}  // namespace platform::headless
