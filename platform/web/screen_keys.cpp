/*
 * Reads the keys a text screen names out of its rows, words what each one does, and fits the
 * picture to the page. offered() scans the screen once and keeps each key with its row; the later
 * steps work from that list alone, so the bytes of offered_keys() and the lines of key_words()
 * stand in the same order.
 */
#include "platform/web/screen_keys.h"

#include <algorithm>
#include <cctype>

#include "platform/cp437.h"

namespace platform::web {

namespace {

constexpr char ESC = 27;

// A key named twice keeps the first row that named it, and so that row's meaning.
void offer(std::vector<OfferedKey>& keys, char key, const std::string& row) {
    for (const OfferedKey& k : keys)
        if (k.key == key) return;
    keys.push_back({key, row});
}

bool names_esc(const std::string& row) {
    // The bound is written as a sum because size() - 3 would wrap around on a row shorter than
    // three characters. A match inside a longer word counts too.
    for (std::size_t i = 0; i + 3 <= row.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(row[i])) == 'e' &&
            std::tolower(static_cast<unsigned char>(row[i + 1])) == 's' &&
            std::tolower(static_cast<unsigned char>(row[i + 2])) == 'c')
            return true;
    }
    return false;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<OfferedKey> offered(const TextScreen& screen) {
    std::vector<OfferedKey> keys;
    std::string esc_row;
    bool esc = false;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        const std::string text = screen.row_text(row);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos && first + 1 < text.size()) {
            const auto c = static_cast<unsigned char>(text[first]);
            if (std::isdigit(c) && text[first + 1] == ')') offer(keys, text[first], text);
            // "U  new game": a letter, two spaces, what it does.
            if (std::isalpha(c) && text.compare(first + 1, 2, "  ") == 0 && first + 3 < text.size() &&
                text[first + 3] != ' ')
                offer(keys, upper(text[first]), text);
        }
        // Brackets count anywhere in the row, so one row can offer several keys, each kept with
        // the whole row.
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i + 1]);
            if (text[i] == '(' && text[i + 2] == ')' && std::isalpha(c)) offer(keys, upper(text[i + 1]), text);
        }
        if (!esc && names_esc(text)) {
            esc = true;
            esc_row = text;
        }
    }
    // Esc is added after the scan, so it comes last even when its row stands above the others.
    if (esc || keys.empty()) offer(keys, ESC, esc_row);
    return keys;
}

std::string offered_keys(const std::vector<OfferedKey>& keys) {
    std::string bytes;
    for (const OfferedKey& k : keys) bytes.push_back(k.key);
    return bytes;
}

std::string offered_keys(const TextScreen& screen) { return offered_keys(offered(screen)); }

std::string meaning_beside(std::string_view row, char key) {
    const std::string_view text = trimmed(row);
    if (key == ESC || text.size() < 3) return {};
    // A digit counts only at the row's start, as in offered(), so brackets are not tried for it.
    if (std::isdigit(static_cast<unsigned char>(key))) {
        return text[0] == key && text[1] == ')' ? std::string(trimmed(text.substr(2))) : std::string();
    }
    if (upper(text[0]) == upper(key) && text.substr(1, 2) == "  ") return std::string(trimmed(text.substr(3)));
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '(' || upper(text[i + 1]) != upper(key) || text[i + 2] != ')') continue;
        // Only the brackets go: "Peli (U)usi" gives "Peli " + "U" + "usi", which is "Peli Uusi".
        const std::string word = std::string(text.substr(0, i)) + text[i + 1] + std::string(text.substr(i + 3));
        return std::string(trimmed(word));
    }
    return {};
}

std::string key_words(const std::vector<OfferedKey>& keys, Language screens, const RowLanguages& rows) {
    std::string lines;
    for (const OfferedKey& offer : keys) {
        const std::optional<Text> every = rows && !offer.row.empty() ? rows(offer.row) : std::nullopt;
        for (std::size_t l = 0; l < LANGUAGES; ++l) {
            std::string meaning;
            if (every) meaning = meaning_beside((*every)[l], offer.key);
            else if (l == static_cast<std::size_t>(screens)) meaning = meaning_beside(offer.row, offer.key);
            // The tab is written even for an empty meaning, so each language keeps its place in
            // the line.
            lines += '\t' + cp437::to_utf8(meaning);
        }
        lines += '\n';
    }
    return lines;
}

Rect place_on_page(int width, int height) {
    Rect largest;
    // Cross-multiplied, this asks whether the width is what limits the frame: 1300x1000 gives
    // 624000 <= 640000, so the frame is 1300 wide and 975 high. The floor of 1 keeps an empty area
    // from giving an empty frame.
    if (width * PICTURE_HEIGHT <= height * PICTURE_WIDTH) {
        largest.w = std::max(width, 1);
        largest.h = std::max(width * PICTURE_HEIGHT / PICTURE_WIDTH, 1);
    } else {
        largest.h = std::max(height, 1);
        largest.w = std::max(height * PICTURE_WIDTH / PICTURE_HEIGHT, 1);
    }
    // A whole scale that leaves more than a tenth of the width unused gives
    // way to the larger frame.
    const int scale = largest.w / PICTURE_WIDTH;
    Rect r = largest;
    // For that 1300x975 the scale is 2, and 12800 >= 11700 picks 1280x960, placed at (10, 20). In
    // 1000x800 the largest is 1000x750, and 6400 < 9000 keeps it.
    if (scale >= 1 && PICTURE_WIDTH * scale * 10 >= largest.w * 9) {
        r.w = PICTURE_WIDTH * scale;
        r.h = PICTURE_HEIGHT * scale;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

}  // namespace platform::web
