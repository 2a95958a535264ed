/*
 * Turns a text screen into UTF-8 lines, each opened by a bar, from the top down to the cursor's
 * row or the lowest row with text, whichever is further down.
 */
#include "platform/cp437.h"
#include "platform/headless/headless_host.h"
#include "platform/text_screen.h"

namespace platform::headless {

std::string transcript_rows(const TextScreen& screen) {
    int last = screen.cursor_row();
    for (int row = TEXT_ROWS - 1; row > last; --row)
        if (!screen.row_text(row).empty()) {
            last = row;
            break;
        }
    std::string rows;
    for (int row = 0; row <= last; ++row) rows += '|' + cp437::to_utf8(screen.row_text(row)) + '\n';
    return rows;
}

}  // namespace platform::headless
