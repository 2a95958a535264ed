/*
 * Scans a text screen for the keys it names, and works out the picture's rectangle on the page.
 * offered_keys reads the rows from the top and passes each find through offer, so a key named
 * twice appears once. Esc is only noted during the scan and added last.
 */
#include "platform/web/screen_keys.h"

#include <algorithm>
#include <cctype>

namespace platform::web {

namespace {

constexpr char ESC = 27;

void offer(std::string& keys, char key) {
    if (keys.find(key) == std::string::npos) keys.push_back(key);
}

bool names_esc(const std::string& row) {
    // Adding to i rather than subtracting from the unsigned size keeps rows shorter than three
    // characters out of the loop.
    for (std::size_t i = 0; i + 3 <= row.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(row[i])) == 'e' &&
            std::tolower(static_cast<unsigned char>(row[i + 1])) == 's' &&
            std::tolower(static_cast<unsigned char>(row[i + 2])) == 'c')
            return true;
    }
    return false;
}

}  // namespace

std::string offered_keys(const TextScreen& screen) {
    std::string keys;
    bool esc = false;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        const std::string text = screen.row_text(row);
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string::npos && first + 1 < text.size()) {
            const auto c = static_cast<unsigned char>(text[first]);
            if (std::isdigit(c) && text[first + 1] == ')') offer(keys, text[first]);
            // "U  new game": a letter, two spaces, what it does.
            if (std::isalpha(c) && text.compare(first + 1, 2, "  ") == 0 && first + 3 < text.size() &&
                text[first + 3] != ' ')
                offer(keys, static_cast<char>(std::toupper(c)));
        }
        // Brackets are looked for along the whole row, so one row can offer several letters;
        // digits in brackets are not taken.
        for (std::size_t i = 0; i + 2 < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i + 1]);
            if (text[i] == '(' && text[i + 2] == ')' && std::isalpha(c)) offer(keys, static_cast<char>(std::toupper(c)));
        }
        esc = esc || names_esc(text);
    }
    if (esc || keys.empty()) offer(keys, ESC);
    return keys;
}

Rect place_on_page(int width, int height) {
    Rect largest;
    // Cross-multiplying compares the two shapes without fractions: here the width is the limit,
    // otherwise the height.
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
    // For 700x600 the largest frame is 700x525 and 6400 >= 6300, so 640x480 is used, at 30, 60.
    // For 800x600 it is 6400 against 7200, and the frame stays 800x600.
    if (scale >= 1 && PICTURE_WIDTH * scale * 10 >= largest.w * 9) {
        r.w = PICTURE_WIDTH * scale;
        r.h = PICTURE_HEIGHT * scale;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

}  // namespace platform::web
