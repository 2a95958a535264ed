/*
 * Finds the last row with text first, so that empty rows between texts keep their line breaks
 * while those below add none.
 */
#include "platform/web/screen_words.h"

#include "platform/cp437.h"

namespace platform::web {

std::string screen_words(const TextScreen& screen) {
    int rows = TEXT_ROWS;
    while (rows > 0 && screen.row_text(rows - 1).empty()) --rows;
    std::string words;
    for (int row = 0; row < rows; ++row) {
        if (row > 0) words += '\n';
        words += cp437::to_utf8(screen.row_text(row));
    }
    return words;
}

}  // namespace platform::web
