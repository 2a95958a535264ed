#pragma once
// The 80x25 text screen: a grid of code-page-437 cells and a cursor, with
// output that wraps at the right edge and scrolls at the bottom.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int TEXT_COLUMNS = 80;
constexpr int TEXT_ROWS = 25;

class TextScreen {
public:
    TextScreen() { clear(); }

    void clear();
    // Writes bytes at the cursor: CR, LF, BS and BEL act as on a PC console,
    // every other byte is shown as its glyph.
    void write(std::string_view bytes);
    void put(std::uint8_t byte);
    // Steps the cursor back one cell, to the end of the row above from the
    // start of a row, and blanks that cell: the echo of a typed character
    // taken back, wherever it wrapped to.
    void erase_back();

    std::uint8_t at(int column, int row) const { return cells_[row * TEXT_COLUMNS + column]; }
    int cursor_column() const { return column_; }
    int cursor_row() const { return row_; }
    // One row's bytes with trailing spaces removed.
    std::string row_text(int row) const;
    // How many times the screen has been cleared: a host keeps what it shows
    // beside one screen until this changes.
    unsigned clears() const { return clears_; }

private:
    void line_feed();

    std::array<std::uint8_t, TEXT_COLUMNS * TEXT_ROWS> cells_{};
    int column_ = 0;
    int row_ = 0;
    unsigned clears_ = 0;
};

}  // namespace platform
