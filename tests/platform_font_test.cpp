#include "platform/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <span>
#include <vector>

namespace font = platform::font;

namespace {

// A glyph as a list of rows, whichever its size.
using Rows = std::vector<std::uint8_t>;

Rows rows_of(std::span<const std::uint8_t> glyph) { return Rows(glyph.begin(), glyph.end()); }
Rows big(std::uint8_t byte) { return rows_of(font::vga16()[byte]); }
Rows small(std::uint8_t byte) { return rows_of(font::vga8()[byte]); }

bool blank(const Rows& g) {
    return std::all_of(g.begin(), g.end(), [](std::uint8_t r) { return r == 0; });
}

// Separate runs of set pixels in one row.
int runs(std::uint8_t row) { return std::popcount(static_cast<std::uint8_t>(row & ~(row >> 1))); }

int column(const Rows& g, int x) {
    int n = 0;
    for (const auto r : g) n += (r >> (7 - x)) & 1;
    return n;
}

struct Size {
    const char* name;
    Rows (*glyph)(std::uint8_t);
};

void PrintTo(const Size& size, std::ostream* out) { *out << size.name; }

class FontSizes : public testing::TestWithParam<Size> {
protected:
    Rows g(std::uint8_t byte) const { return GetParam().glyph(byte); }
};

TEST_P(FontSizes, LettersAreDrawnAndDifferent) {
    EXPECT_FALSE(blank(g('A')));
    EXPECT_NE(g('A'), g('B'));
    EXPECT_NE(g('A'), g('a'));
    EXPECT_NE(g('0'), g('O'));
    EXPECT_NE(g('1'), g('l'));
}

TEST_P(FontSizes, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
    for (int b = 0; b < 256; ++b) {
        const bool should_be_blank = b == 0x00 || b == 0x20 || b == 0xFF;
        EXPECT_EQ(blank(g(static_cast<std::uint8_t>(b))), should_be_blank) << "byte 0x" << std::hex << b;
    }
}

// Where a font draws one character with another's glyph (╡ as ┤, ▲ as ↑),
// two bytes look alike.
TEST_P(FontSizes, EveryVisibleByteHasAGlyphOfItsOwn) {
    std::map<Rows, int> first;
    for (int b = 1; b < 0xFF; ++b) {
        if (b == 0x20) continue;
        const auto [it, fresh] = first.emplace(g(static_cast<std::uint8_t>(b)), b);
        EXPECT_TRUE(fresh) << std::hex << "bytes 0x" << it->second << " and 0x" << b << " look the same";
    }
}

struct Dotted {
    std::uint8_t with_dots;
    std::uint8_t plain;
};

const std::vector<Dotted> kDotted = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}, {0x8E, 'A'}, {0x99, 'O'}};
const std::vector<Dotted> kSmallDotted = {{0x84, 'a'}, {0x94, 'o'}, {0x81, 'u'}};

// Ä is A with two dots above it: its top row is two small dots (â, à, á
// and å have one mark or a ring there).
TEST_P(FontSizes, UmlautsHaveTwoDotsOnTop) {
    for (const auto& [dotted, plain] : kDotted) {
        const Rows d = g(dotted);
        EXPECT_NE(d, g(plain)) << "byte 0x" << std::hex << int{dotted};
        const auto top = std::find_if(d.begin(), d.end(), [](std::uint8_t r) { return r != 0; });
        ASSERT_NE(top, d.end());
        EXPECT_EQ(runs(*top), 2) << "byte 0x" << std::hex << int{dotted};
        EXPECT_LE(std::popcount(*top), 6) << "byte 0x" << std::hex << int{dotted};
    }
}

// Below the dots a small letter is the plain letter.
TEST_P(FontSizes, SmallUmlautsKeepTheLetter) {
    for (const auto& [dotted, plain] : kSmallDotted) {
        const Rows d = g(dotted);
        const Rows p = g(plain);
        for (std::size_t y = 0; y < p.size(); ++y) {
            if (p[y] != 0) {
                EXPECT_EQ(d[y], p[y]) << "byte 0x" << std::hex << int{dotted} << " row " << std::dec << y;
            }
        }
    }
}

TEST_P(FontSizes, BoxDrawing) {
    // ─ is one or two full rows, nothing else.
    const Rows h = g(0xC4);
    const int full = static_cast<int>(std::count(h.begin(), h.end(), std::uint8_t{0xFF}));
    EXPECT_GE(full, 1);
    EXPECT_LE(full, 2);
    EXPECT_EQ(std::count(h.begin(), h.end(), std::uint8_t{0}), static_cast<long>(h.size()) - full);
    // │ is the same row from top to bottom.
    const Rows v = g(0xB3);
    EXPECT_NE(v.front(), 0);
    EXPECT_EQ(std::count(v.begin(), v.end(), v.front()), static_cast<long>(v.size()));
    // ═ and ║ are doubled, not the single lines again.
    const Rows double_h = g(0xCD);
    EXPECT_EQ(std::count(double_h.begin(), double_h.end(), std::uint8_t{0xFF}), 2);
    EXPECT_EQ(runs(g(0xBA)[0]), 2);
    // ┼ holds both.
    const Rows cross = g(0xC5);
    for (std::size_t y = 0; y < cross.size(); ++y) {
        EXPECT_EQ(cross[y] & v[y], v[y]);
        EXPECT_EQ(cross[y] & h[y], h[y]);
    }
}

TEST_P(FontSizes, Blocks) {
    const Rows full = g(0xDB);
    EXPECT_EQ(std::count(full.begin(), full.end(), std::uint8_t{0xFF}), static_cast<long>(full.size()));
    // ▀ and ▄ are about half the rows each, full, and do not meet (the VGA
    // 8x16 ▀ leaves a row between them).
    const Rows upper = g(0xDF);
    const Rows lower = g(0xDC);
    const long half = static_cast<long>(upper.size()) / 2;
    EXPECT_EQ(upper.front(), 0xFF);
    EXPECT_EQ(lower.back(), 0xFF);
    EXPECT_TRUE(std::is_sorted(upper.begin(), upper.end(), std::greater<>()));
    EXPECT_TRUE(std::is_sorted(lower.begin(), lower.end()));
    for (const Rows& block : {upper, lower}) {
        const long full = std::count(block.begin(), block.end(), std::uint8_t{0xFF});
        EXPECT_EQ(full + std::count(block.begin(), block.end(), std::uint8_t{0}), half * 2);
        EXPECT_GE(full, half - 1);
        EXPECT_LE(full, half);
    }
    EXPECT_EQ(column(g(0xDD), 0), static_cast<int>(full.size()));  // ▌
    EXPECT_EQ(column(g(0xDD), 7), 0);
    EXPECT_EQ(column(g(0xDE), 0), 0);  // ▐
    EXPECT_EQ(column(g(0xDE), 7), static_cast<int>(full.size()));
}

TEST_P(FontSizes, PointersPointTheirWay) {
    const Rows right = g(0x10);  // ►
    const Rows left = g(0x11);   // ◄
    EXPECT_GT(column(right, 0), column(right, 6));
    EXPECT_GT(column(left, 6), column(left, 0));
    const Rows up = g(0x1E);    // ▲
    const Rows down = g(0x1F);  // ▼
    const auto first_row = [](const Rows& r) {
        return *std::find_if(r.begin(), r.end(), [](std::uint8_t x) { return x != 0; });
    };
    EXPECT_LT(std::popcount(first_row(up)), std::popcount(first_row(down)));
}

// Greek letters (the 8x8 ones are reduced from the 8x16 glyphs): Σ has full
// rows at its top and bottom, π a bar on top of two legs.
TEST_P(FontSizes, GreekLetters) {
    const Rows sigma = g(0xE4);
    const auto top = std::find_if(sigma.begin(), sigma.end(), [](std::uint8_t r) { return r != 0; });
    const auto bottom = std::find_if(sigma.rbegin(), sigma.rend(), [](std::uint8_t r) { return r != 0; });
    EXPECT_GE(std::popcount(*top), 5);
    EXPECT_GE(std::popcount(*bottom), 5);
    const Rows pi = g(0xE3);
    const auto bar = std::find_if(pi.begin(), pi.end(), [](std::uint8_t r) { return r != 0; });
    ASSERT_NE(bar, pi.end());
    EXPECT_GE(std::popcount(*bar), 5);
    EXPECT_EQ(runs(*(bar + 2)), 2);
    EXPECT_NE(g(0xE4), g(0xEB));  // Σ, δ
}

INSTANTIATE_TEST_SUITE_P(Font, FontSizes, testing::Values(Size{"vga16", big}, Size{"vga8", small}),
                         [](const testing::TestParamInfo<Size>& info) { return info.param.name; });

}  // namespace
