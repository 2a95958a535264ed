// The window's picture: text as a VGA showed it (9x16 cells, the ninth
// column of the line-drawing bytes joined) and in square 8x16 cells, the
// cursor, graphics in the colours shown, the whole-number placement in the
// window, the mouse's way back to surface pixels, and the icon.

#include <gtest/gtest.h>

#include <cstdlib>

#include <memory>

#include "platform/font.h"
#include "platform/shared/icon.h"
#include "platform/shared/picture.h"
#include "platform/shared/picture_changes.h"
#include "tests/support/surface.h"

using namespace platform;

namespace {

std::uint32_t at(const Picture& p, int x, int y) { return p.at(x, y); }

// The cell as the font draws it in the square look, compared pixel by pixel.
void expect_cell(const Picture& p, int column, int row, std::uint8_t byte, int skip_from_line = 16) {
    const auto& glyph = platform::font::vga16()[byte];
    for (int line = 0; line < skip_from_line; ++line) {
        for (int x = 0; x < 8; ++x) {
            bool on = glyph[line] & (0x80 >> x);
            ASSERT_EQ(at(p, column * 8 + x, SQUARE_TEXT_TOP + row * 16 + line), on ? TEXT_COLOUR : BLACK)
                << "cell " << column << "," << row << " line " << line << " x " << x;
        }
    }
}

// The cell as a VGA draws it: the glyph, then the ninth column.
void expect_vga_cell(const Picture& p, int column, int row, std::uint8_t byte, bool ninth_repeats) {
    const auto& glyph = platform::font::vga16()[byte];
    for (int line = 0; line < 16; ++line) {
        for (int x = 0; x < 9; ++x) {
            const int bit = x < 8 ? x : 7;
            const bool on = (glyph[line] & (0x80 >> bit)) && (x < 8 || ninth_repeats);
            ASSERT_EQ(at(p, column * 9 + x, row * 16 + line), on ? TEXT_COLOUR : BLACK)
                << "byte " << int(byte) << " line " << line << " x " << x;
        }
    }
}

TEST(TextPicture, IsAVgaScreenOf9x16CellsAndJoinsOnlyTheLineDrawingBytes) {
    platform::TextScreen screen;
    screen.write("A\xC4\xC4\xDA\xBF\xB3\xDB\xE0\xC0\xDF\xB2");
    auto p = std::make_unique<Picture>();
    draw_text(screen, false, TextLook::Vga, *p);
    ASSERT_EQ(p->width(), 720);
    ASSERT_EQ(p->height(), 400);
    EXPECT_EQ(shown_size(*p), (Size{720, 540}));
    // Letters and the other bytes keep the ninth column blank, even a shade
    // (0xB2) that lights its eighth; a horizontal line (0xC4) runs on
    // through it.
    expect_vga_cell(*p, 0, 0, 'A', false);
    expect_vga_cell(*p, 1, 0, 0xC4, true);
    expect_vga_cell(*p, 2, 0, 0xC4, true);
    expect_vga_cell(*p, 3, 0, 0xDA, true);
    expect_vga_cell(*p, 4, 0, 0xBF, false);  // below 0xC0
    expect_vga_cell(*p, 5, 0, 0xB3, false);
    expect_vga_cell(*p, 6, 0, 0xDB, true);
    expect_vga_cell(*p, 7, 0, 0xE0, false);  // above 0xDF
    expect_vga_cell(*p, 8, 0, 0xC0, true);
    expect_vga_cell(*p, 9, 0, 0xDF, true);
    expect_vga_cell(*p, 10, 0, 0xB2, false);
    bool shade_reaches_the_eighth = false;
    for (std::uint8_t bits : platform::font::vga16()[0xB2]) shade_reaches_the_eighth |= (bits & 1) != 0;
    EXPECT_TRUE(shade_reaches_the_eighth);
    expect_vga_cell(*p, 79, 24, ' ', false);
    // Two horizontal lines side by side make one unbroken line.
    int lit_line = -1;
    for (int line = 0; line < 16; ++line) {
        if (platform::font::vga16()[0xC4][line] == 0xFF) lit_line = line;
    }
    ASSERT_GE(lit_line, 0);
    for (int x = 9; x < 27; ++x) EXPECT_EQ(at(*p, x, lit_line), TEXT_COLOUR) << x;
}

TEST(TextPicture, VgaCursorUnderlinesTheWholeCell) {
    platform::TextScreen screen;
    screen.write("Nimi: ");
    auto p = std::make_unique<Picture>();
    draw_text(screen, true, TextLook::Vga, *p);
    for (int line = 0; line < 16; ++line) {
        const bool underline = line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE;
        for (int x = 6 * 9; x < 7 * 9; ++x) EXPECT_EQ(at(*p, x, line), underline ? TEXT_COLOUR : BLACK) << line;
    }
    expect_vga_cell(*p, 7, 0, ' ', false);
}

TEST(TextPicture, DrawsEachCellFromTheFontWithBlackAboveAndBelow) {
    platform::TextScreen screen;
    screen.write("        *** Vorky v. 4.0a ***\r\n\xE4\x84\x94");
    auto p = std::make_unique<Picture>();
    p->fill(0x12345678);
    draw_text(screen, false, TextLook::Square, *p);
    ASSERT_EQ(p->width(), 640);
    ASSERT_EQ(p->height(), 480);
    const char* title = "        *** Vorky v. 4.0a ***";
    for (int c = 0; title[c]; ++c) expect_cell(*p, c, 0, static_cast<std::uint8_t>(title[c]));
    expect_cell(*p, 0, 1, 0xE4);
    expect_cell(*p, 1, 1, 0x84);
    expect_cell(*p, 2, 1, 0x94);
    expect_cell(*p, 79, 24, ' ');
    for (int y : {0, SQUARE_TEXT_TOP - 1, SQUARE_TEXT_TOP + 400, PICTURE_HEIGHT - 1}) {
        for (int x = 0; x < PICTURE_WIDTH; ++x) ASSERT_EQ(at(*p, x, y), BLACK) << x << "," << y;
    }
    // The glyphs of "V" and "*" do light pixels.
    EXPECT_NE(platform::font::vga16()['V'], platform::font::vga16()[' ']);
}

TEST(TextPicture, ShowsTheCursorAsAnUnderlineWhereTheConsoleHasIt) {
    platform::TextScreen screen;
    screen.write("Anna nimesi... ");
    ASSERT_EQ(screen.cursor_column(), 15);
    auto p = std::make_unique<Picture>();
    draw_text(screen, true, TextLook::Square, *p);
    for (int line = 0; line < 16; ++line) {
        const bool underline = line >= CURSOR_FIRST_LINE && line <= CURSOR_LAST_LINE;
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(at(*p, 15 * 8 + x, SQUARE_TEXT_TOP + line), underline ? TEXT_COLOUR : BLACK) << line;
        }
    }
    // The cells around are untouched.
    expect_cell(*p, 14, 0, ' ');
    expect_cell(*p, 16, 0, ' ');
    expect_cell(*p, 15, 1, ' ');

    // In its off phase the cursor is not drawn.
    draw_text(screen, false, TextLook::Square, *p);
    expect_cell(*p, 15, 0, ' ');
}

TEST(GraphicsPicture, ShowsTheColoursOfTheShownPalette) {
    auto surface = vorky_test::entered_surface();
    surface->PUTPIXEL(10, 20, 2);
    surface->PUTPIXEL(639, 479, 1);
    surface->PUTPIXEL(0, 0, 15);
    auto p = std::make_unique<Picture>();
    draw_text(platform::TextScreen{}, false, TextLook::Vga, *p);
    draw_graphics(*surface, *p);
    ASSERT_EQ(p->width(), 640);
    ASSERT_EQ(p->height(), 480);
    EXPECT_EQ(at(*p, 10, 20), 0xFF00AA00u);
    EXPECT_EQ(at(*p, 639, 479), 0xFF0000AAu);
    EXPECT_EQ(at(*p, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(at(*p, 300, 300), 0xFF000000u);
    // Index 0 shows the background colour; the stored pixels stay.
    surface->SETBKCOLOR(6);
    draw_graphics(*surface, *p);
    EXPECT_EQ(at(*p, 300, 300), 0xFFAA5500u);
    EXPECT_EQ(at(*p, 10, 20), 0xFF00AA00u);
    surface->SETBKCOLOR(8);
    draw_graphics(*surface, *p);
    EXPECT_EQ(at(*p, 300, 300), 0xFF555555u);
}

struct PlaceCase {
    int w, h;
    Rect expected;
};

TEST(Placement, TakesTheLargestWholeScaleCentredAndShrinksOnlyBelowOne) {
    const PlaceCase cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},       {1300, 1000, {10, 20, 1280, 960}},
        {1920, 1080, {320, 60, 1280, 960}}, {1919, 1439, {319, 239, 1280, 960}},  // not yet 3
        {1920, 1440, {0, 0, 1920, 1440}},   {3840, 2160, {640, 120, 2560, 1920}}, {2000, 480, {680, 0, 640, 480}},
        {640, 2000, {0, 760, 640, 480}},    {320, 240, {0, 0, 320, 240}},         {320, 480, {0, 120, 320, 240}},
        {640, 240, {160, 0, 320, 240}},
    };
    for (const PlaceCase& c : cases) {
        Rect r = place_picture(c.w, c.h, Scaling::Integer);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        EXPECT_EQ(r.w * 3, r.h * 4) << "4:3 kept at " << c.w << "x" << c.h;
    }
}

TEST(Placement, SharpTakesTheLargestFourToThreeAreaCentred) {
    const PlaceCase cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1024, 768, {0, 0, 1024, 768}},     {1366, 768, {171, 0, 1024, 768}},
        {1500, 700, {283, 0, 933, 700}},    {1440, 900, {120, 0, 1200, 900}},   {1600, 900, {200, 0, 1200, 900}},
        {1920, 1080, {240, 0, 1440, 1080}}, {2560, 1600, {213, 0, 2133, 1600}}, {1280, 1024, {0, 32, 1280, 960}},
        {640, 2000, {0, 760, 640, 480}},    {320, 480, {0, 120, 320, 240}},
    };
    for (const PlaceCase& c : cases) {
        Rect r = place_picture(c.w, c.h, Scaling::Sharp);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // 4:3 within the one pixel that a size not divisible by 3 leaves.
        EXPECT_LT(std::abs(r.w * 3 - r.h * 4), 4) << c.w << "x" << c.h;
        EXPECT_TRUE(r.w == c.w || r.h == c.h) << "touches two edges at " << c.w << "x" << c.h;
    }
}

TEST(Placement, StartsAtTheLargestScaleThatLeavesRoomOnTheDesktop) {
    struct Case {
        int w, h, scale;
    };
    const Case cases[] = {
        {1920, 1050, 2}, {1920, 1080, 2}, {1366, 728, 1}, {1280, 1024, 1}, {2560, 1400, 2},
        {3840, 2120, 4}, {800, 600, 1},   {640, 480, 1},  {100, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(default_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}

TEST(Placement, MapsWindowPositionsBackToSurfacePixels) {
    struct Case {
        int wx, wy, sx, sy;
    };
    const Rect placed{10, 20, 1280, 960};  // scale 2, centred
    const Case cases[] = {
        {10, 20, 0, 0}, {11, 21, 0, 0}, {12, 22, 1, 1},         {211, 121, 100, 50}, {1289, 979, 639, 479},
        {0, 0, 0, 0},   {9, 19, 0, 0},  {5000, 5000, 639, 479}, {-50, 500, 0, 240},
    };
    for (const Case& c : cases) {
        int sx = -1, sy = -1;
        window_to_surface(placed, c.wx, c.wy, sx, sy);
        EXPECT_EQ(sx, c.sx) << c.wx << "," << c.wy;
        EXPECT_EQ(sy, c.sy) << c.wx << "," << c.wy;
    }
}

TEST(Icon, IsTheBlueCarOnTheTrackBetweenGreenVerges) {
    Icon icon = draw_icon();
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(ICON_SIZE * ICON_SIZE));
    auto px = [&](int x, int y) { return icon[static_cast<std::size_t>(y * ICON_SIZE + x)]; };
    int blue = 0, brown = 0, green = 0;
    for (std::uint32_t c : icon) {
        blue += c == 0xFF0000AA;
        brown += c == 0xFFAA5500;
        green += c == 0xFF00AA00;
    }
    EXPECT_EQ(blue + brown + green, ICON_SIZE * ICON_SIZE);  // opaque, three colours
    EXPECT_GT(blue, 60);
    EXPECT_GT(brown, 150);
    EXPECT_GT(green, 150);
    EXPECT_EQ(px(0, 0), 0xFF00AA00u);
    EXPECT_EQ(px(31, 0), 0xFF00AA00u);
}

// Every size shows the same drawing: the verge in the top corners, the car
// and the track where they are at 32 pixels, and the same share of blue.
TEST(Icon, EverySizeShowsTheSameDrawing) {
    const Icon base = draw_icon(ICON_SIZE);
    auto share_of_blue = [](const Icon& icon) {
        double blue = 0;
        for (std::uint32_t c : icon) blue += (c & 0xFF) / 170.0;  // the car's part of each pixel
        return blue / static_cast<double>(icon.size());
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        Icon icon = draw_icon(size);
        ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size));
        // A point of the 32-pixel drawing, at this size.
        auto at = [&](double ux, double uy) {
            const int x = static_cast<int>((ux + 0.5) * size / ICON_SIZE);
            const int y = static_cast<int>((uy + 0.5) * size / ICON_SIZE);
            return icon[static_cast<std::size_t>(y * size + x)];
        };
        EXPECT_EQ(at(0, 0), 0xFF00AA00u);
        EXPECT_EQ(at(31, 0), 0xFF00AA00u);
        EXPECT_EQ(at(17, 14), 0xFF0000AAu);                      // the car's centre
        EXPECT_EQ(at(2, 13), 0xFFAA5500u);                       // the middle of the track
        for (std::uint32_t c : icon) ASSERT_EQ(c >> 24, 0xFFu);  // opaque
        EXPECT_NEAR(share_of_blue(icon), share_of_blue(base), 0.02);
    }
    EXPECT_TRUE(draw_icon(0).empty());
    EXPECT_TRUE(draw_icon(ICON_MAX_SIZE + 1).empty());
}

// Only the bands that changed, each from its first changed column to its
// last; afterwards the shown picture is the next one.
TEST(PictureChanges, AreTheChangedColumnsOfEachBandAndAreCopied) {
    auto shown = std::make_unique<Picture>();
    auto next = std::make_unique<Picture>();
    shown->fill(BLACK);
    next->fill(BLACK);
    EXPECT_EQ(take_changes(*shown, *next).count, 0);
    // A pixel in two corners, two in one band far apart, one on a band's last row.
    for (auto [x, y] : {std::pair{0, 0}, {639, 479}, {100, 200}, {500, 207}, {333, 31}}) {
        next->row(y)[x] = TEXT_COLOUR;
    }
    const PictureChanges changes = take_changes(*shown, *next);
    ASSERT_EQ(changes.count, 4);
    EXPECT_EQ(changes.parts[0], (Rect{0, 0, 1, 16}));
    EXPECT_EQ(changes.parts[1], (Rect{333, 16, 1, 16}));
    EXPECT_EQ(changes.parts[2], (Rect{100, 192, 401, 16}));
    EXPECT_EQ(changes.parts[3], (Rect{639, 464, 1, 16}));
    EXPECT_TRUE(*shown == *next);
    EXPECT_EQ(take_changes(*shown, *next).count, 0);

    // The VGA text screen after graphics: another size, all of it new; then
    // its bands of 16 of its 400 rows.
    platform::TextScreen screen;
    draw_text(screen, false, TextLook::Vga, *next);
    const PictureChanges text = take_changes(*shown, *next);
    EXPECT_TRUE(text.resized);
    ASSERT_EQ(text.count, 1);
    EXPECT_EQ(text.parts[0], (Rect{0, 0, 720, 400}));
    EXPECT_TRUE(*shown == *next);
    next->row(399)[719] = BLACK + 1;
    const PictureChanges corner = take_changes(*shown, *next);
    EXPECT_FALSE(corner.resized);
    ASSERT_EQ(corner.count, 1);
    EXPECT_EQ(corner.parts[0], (Rect{719, 384, 1, 16}));
}

}  // namespace
