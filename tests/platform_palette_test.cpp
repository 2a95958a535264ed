// The colour sets for colour-vision deficiencies: in a stage's picture as
// shown, the verge, both tracks, the car and the count differ by at least
// MIN_DIFFERENCE (CIE 1976 L*a*b*) in a simulation of the deficiency, where
// the standard colours do not; the surface's indices stay as they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/shared/palette.h"
#include "tests/support/colour_vision.h"

using namespace platform;
using colour_vision::Deficiency;

namespace {

// About twenty times the smallest difference one can see.
constexpr double MIN_DIFFERENCE = 45.0;

constexpr std::uint16_t CAR = 1, VERGE = 2, RED = 4, BROWN = 6, DARK_GREY = 8;

// A stage as the game draws it: the track is the background (index 0
// showing brown or dark grey) or painted brown, the verge green, the car a
// blue disc, the count red or blue on a green bar.
struct Stage {
    explicit Stage(std::uint16_t track_colour) {
        std::int16_t driver = DETECT, mode = 0;
        surface.INITGRAPH(driver, mode, "");
        surface.SETBKCOLOR(track_colour);
        struct Area {
            std::uint16_t colour;
            int x1, y1, x2, y2;
        };
        const Area areas[] = {
            {VERGE, 400, 0, 639, 479}, {BROWN, 200, 300, 300, 400}, {CAR, 100, 100, 104, 104},
            {VERGE, 0, 0, 200, 7},     {RED, 10, 2, 12, 4},         {CAR, 20, 2, 22, 4},
        };
        for (const Area& a : areas) {
            surface.SETFILLSTYLE(1, a.colour);
            surface.BAR(a.x1, a.y1, a.x2, a.y2);
        }
    }
    Surface surface;
};

struct Spot {
    const char* what;
    int x, y;
};
const Spot TRACK{"track", 50, 300}, PAINTED_TRACK{"brown track", 250, 350}, VERGE_SPOT{"verge", 500, 200},
    CAR_SPOT{"car", 102, 102}, BAR{"count's bar", 100, 5}, RED_COUNT{"red count", 11, 3},
    BLUE_COUNT{"blue count", 21, 3};
// What must be told apart.
const std::pair<Spot, Spot> PAIRS[] = {
    {VERGE_SPOT, TRACK},       {VERGE_SPOT, PAINTED_TRACK}, {CAR_SPOT, TRACK},
    {CAR_SPOT, PAINTED_TRACK}, {CAR_SPOT, VERGE_SPOT},      {RED_COUNT, BAR},
    {BLUE_COUNT, BAR},
};

// The smallest difference between the pairs in the shown pictures of both
// kinds of stage, as seen with the deficiency (or with normal vision).
double smallest_difference(Palette palette, std::optional<Deficiency> deficiency, std::string& where) {
    double smallest = 1e9;
    for (std::uint16_t track : {BROWN, DARK_GREY}) {
        Stage stage(track);
        auto picture = std::make_unique<Picture>();
        draw_graphics(stage.surface, palette_colours(palette), *picture);
        for (const auto& [a, b] : PAIRS) {
            const std::uint32_t ca = picture->at(a.x, a.y) & 0xFFFFFF, cb = picture->at(b.x, b.y) & 0xFFFFFF;
            const double d = deficiency ? colour_vision::seen_difference(*deficiency, ca, cb)
                                        : colour_vision::normal_difference(ca, cb);
            if (d < smallest) {
                smallest = d;
                where = std::string(a.what) + " against " + b.what + " on track " + std::to_string(track);
            }
        }
    }
    return smallest;
}

struct PaletteCase {
    const char* name;
    Palette palette;
    Deficiency deficiency;
};

class ColourVisionPalette : public testing::TestWithParam<PaletteCase> {};

TEST_P(ColourVisionPalette, TellsVergeTrackCarAndCountApart) {
    const PaletteCase& c = GetParam();
    ASSERT_EQ(palette_named(c.name), c.palette);
    std::string where;
    const double seen = smallest_difference(c.palette, c.deficiency, where);
    EXPECT_GE(seen, MIN_DIFFERENCE) << "seen with " << c.name << ": " << where;
    // The standard colours fail the same check: it is a real one.
    EXPECT_LT(smallest_difference(Palette::Standard, c.deficiency, where), MIN_DIFFERENCE) << c.name;
    // And the set still works for everyone else.
    EXPECT_GE(smallest_difference(c.palette, std::nullopt, where), MIN_DIFFERENCE) << where;
}

INSTANTIATE_TEST_SUITE_P(Sets, ColourVisionPalette,
                         testing::Values(PaletteCase{"deuteranopia", Palette::Deuteranopia, Deficiency::Deuteranopia},
                                         PaletteCase{"protanopia", Palette::Protanopia, Deficiency::Protanopia},
                                         PaletteCase{"tritanopia", Palette::Tritanopia, Deficiency::Tritanopia}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColourVisionPalette, ChangesOnlyTheColoursShown) {
    Stage stage(BROWN);
    const auto indices = stage.surface.pixels();
    auto picture = std::make_unique<Picture>();
    draw_graphics(stage.surface, palette_colours(Palette::Deuteranopia), *picture);
    EXPECT_EQ(stage.surface.pixels(), indices);
    EXPECT_EQ(stage.surface.GETPIXEL(TRACK.x, TRACK.y), 0);
    EXPECT_EQ(stage.surface.GETPIXEL(VERGE_SPOT.x, VERGE_SPOT.y), VERGE);
    // The track shows the set's brown; the verge is still a green.
    const Colours& colours = palette_colours(Palette::Deuteranopia);
    EXPECT_EQ(picture->at(TRACK.x, TRACK.y), 0xFF000000u | colours[BROWN]);
    const std::uint32_t verge = picture->at(VERGE_SPOT.x, VERGE_SPOT.y);
    EXPECT_GT((verge >> 8) & 0xFF, (verge >> 16) & 0xFF);
    EXPECT_GT((verge >> 8) & 0xFF, verge & 0xFF);
    // The standard set is the standard palette, and unknown names are none.
    EXPECT_EQ(palette_colours(Palette::Standard), STANDARD_PALETTE);
    EXPECT_EQ(palette_named("standard"), Palette::Standard);
    EXPECT_EQ(palette_named("Deuteranopia"), std::nullopt);
    EXPECT_EQ(palette_named(""), std::nullopt);
}

TEST(ColourVisionSimulation, ConfusesTheStandardGreenAndBrownForRedGreenDeficiencies) {
    const std::uint32_t green = STANDARD_PALETTE[VERGE], brown = STANDARD_PALETTE[BROWN];
    const double normal = colour_vision::normal_difference(green, brown);
    EXPECT_GT(normal, 90.0);
    EXPECT_LT(colour_vision::seen_difference(Deficiency::Deuteranopia, green, brown), 15.0);
    EXPECT_LT(colour_vision::seen_difference(Deficiency::Protanopia, green, brown), 35.0);
    // Greys look the same to everyone.
    for (auto d : {Deficiency::Deuteranopia, Deficiency::Protanopia, Deficiency::Tritanopia}) {
        EXPECT_NEAR(colour_vision::seen_difference(d, 0xFFFFFF, 0x000000), 100.0, 0.5);
        EXPECT_LT(colour_vision::seen_difference(d, 0x555555, 0x555555), 1e-9);
    }
}

}  // namespace
