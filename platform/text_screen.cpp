/*
 * Keeps the grid row by row in one array; wrapping and scrolling happen at once, so the cursor
 * stays on a real cell between bytes.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace platform {

void TextScreen::clear() {
    ++clears_;
    cells_.fill(' ');
    column_ = 0;
    row_ = 0;
}

// The column is kept, so LF alone moves straight down.
void TextScreen::line_feed() {
    if (row_ < TEXT_ROWS - 1) {
        ++row_;
        return;
    }
    // The ranges overlap, which std::copy allows because the destination starts earlier.
    std::copy(cells_.begin() + TEXT_COLUMNS, cells_.end(), cells_.begin());
    std::fill(cells_.end() - TEXT_COLUMNS, cells_.end(), ' ');
}

void TextScreen::put(std::uint8_t byte) {
    switch (byte) {
        case '\r': column_ = 0; return;
        case '\n': line_feed(); return;
        case '\b':
            if (column_ > 0) --column_;
            return;
        case 7: return;  // the bell: the host's speaker is not used for it
        default: break;
    }
    cells_[row_ * TEXT_COLUMNS + column_] = byte;
    // Wraps right after column 79, so a newline following 80 characters leaves an empty row.
    if (++column_ == TEXT_COLUMNS) {
        column_ = 0;
        line_feed();
    }
}

void TextScreen::erase_back() {
    if (column_ > 0) {
        --column_;
    } else if (row_ > 0) {
        --row_;
        column_ = TEXT_COLUMNS - 1;
    } else {
        return;
    }
    cells_[row_ * TEXT_COLUMNS + column_] = ' ';
}

void TextScreen::write(std::string_view bytes) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c));
}

// A blank row gives an empty string.
std::string TextScreen::row_text(int row) const {
    auto begin = cells_.begin() + row * TEXT_COLUMNS;
    auto end = begin + TEXT_COLUMNS;
    while (end != begin && *(end - 1) == ' ') --end;
    return std::string(begin, end);
}

}  // namespace platform
