// The CRT look as the sharp scaler gives it: dark scanlines in the bottom
// third of each picture row (of each two when the output has fewer than two
// rows for one), lighter where the picture is bright, and a glow that lights
// a bright pixel's neighbours in its row and nothing farther; the plain look
// is the picture as ever.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/shared/sharp_scale.h"

using namespace platform;

namespace {

constexpr std::uint32_t GREEN = 0xFF55FF55, GREY = 0xFF555555, WHITE = 0xFFFFFFFF;

std::unique_ptr<Picture> flat(std::uint32_t colour) {
    auto p = std::make_unique<Picture>();
    p->resize(640, 480);
    p->fill(colour);
    return p;
}

std::vector<std::uint32_t> scaled(const Picture& p, int w, int h, Look look) {
    SharpScaler scaler;
    scaler.set_look(look);
    scaler.prepare(p.width(), p.height(), w, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
    EXPECT_EQ(scaler.scale(p, {0, 0, p.width(), p.height()}, out.data(), static_cast<std::size_t>(w)),
              (Rect{0, 0, w, h}));
    return out;
}

int green_of(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xFF); }

// A flat picture: every output row is one colour, no brighter than the
// picture's; the lit rows are its very colour.
TEST(CrtLook, DarkensTheBottomThirdOfEachPictureRowOrOfEachTwo) {
    const struct {
        int w, h;
        std::vector<int> pattern;  // the rows of one period: 0 lit, 1 darker, 2 darkest
    } cases[] = {
        {640, 480, {0, 1}},  // at 1x every other row
        {1280, 960, {0, 1}},        {1920, 1440, {0, 0, 2}},
        {2560, 1920, {0, 0, 1, 2}}, {960, 720, {0, 0, 2}},  // 1.5x: three rows for two picture rows
    };
    auto picture = flat(GREEN);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto out = scaled(*picture, c.w, c.h, Look::Crt);
        const int period = static_cast<int>(c.pattern.size());
        int darker = -1, darkest = -1;  // the green of each
        double light = 0;
        for (int y = 0; y < c.h; ++y) {
            const std::uint32_t* row = out.data() + static_cast<std::size_t>(y) * c.w;
            for (int x = 1; x < c.w; ++x) ASSERT_EQ(row[x], row[0]) << y;
            const int kind = c.pattern[static_cast<std::size_t>(y % period)];
            const int green = green_of(row[0]);
            light += green;
            if (kind == 0) {
                ASSERT_EQ(row[0], GREEN) << y;
                continue;
            }
            int& seen = kind == 1 ? darker : darkest;
            if (seen < 0) seen = green;
            ASSERT_EQ(green, seen) << y;
            ASSERT_LT(green, 0xFF) << y;
            ASSERT_EQ(row[0] >> 24, 0xFFu);
        }
        if (darker >= 0 && darkest >= 0) {
            EXPECT_LT(darkest, darker);
        }
        // Dimmer, but not dark: the lines are a look, not a shade.
        EXPECT_GT(light / c.h, 0.75 * 0xFF);
        EXPECT_LT(light / c.h, 0.97 * 0xFF);
    }
}

TEST(CrtLook, AScanlineIsLighterWhereThePictureIsBright) {
    const int w = 1920, h = 1440, gap = 2;  // the third row of each three is all scanline
    const auto white = scaled(*flat(WHITE), w, h, Look::Crt);
    const auto grey = scaled(*flat(GREY), w, h, Look::Crt);
    const double white_kept = green_of(white[static_cast<std::size_t>(gap) * w]) / 255.0;
    const double grey_kept = green_of(grey[static_cast<std::size_t>(gap) * w]) / 85.0;
    EXPECT_GT(white_kept, grey_kept + 0.1);
    EXPECT_GT(grey_kept, 0.4);
}

// One white pixel on black at 1x: its neighbours in the row glow a little,
// the pixels beyond them and the rows around stay black.
TEST(CrtLook, TheGlowLightsABrightPixelsNeighboursInItsRowAndNothingFarther) {
    auto p = flat(BLACK);
    p->row(100)[200] = WHITE;
    const auto out = scaled(*p, 640, 480, Look::Crt);
    const auto at = [&](int x, int y) { return out[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(200, 100), WHITE);
    for (int x : {199, 201}) {
        EXPECT_GT(green_of(at(x, 100)), 0x10) << x;
        EXPECT_LT(green_of(at(x, 100)), 0x40) << x;
        EXPECT_EQ(at(x, 100) & 0xFFFFFF, (at(x, 100) & 0xFF) * 0x010101u) << "a grey glow";
    }
    for (int x : {198, 202}) EXPECT_EQ(at(x, 100), BLACK) << x;
    for (int y : {99, 101}) {
        for (int x = 198; x <= 202; ++x) EXPECT_EQ(at(x, y), BLACK) << x << "," << y;
    }
}

TEST(CrtLook, ThePlainLookIsThePictureAsEverAndTheScalerGoesBackToIt) {
    auto p = flat(GREEN);
    p->row(10)[10] = WHITE;
    SharpScaler scaler;
    scaler.prepare(640, 480, 1280, 960);
    std::vector<std::uint32_t> plain(1280 * 960), crt(1280 * 960), again(1280 * 960);
    scaler.scale(*p, {0, 0, 640, 480}, plain.data(), 1280);
    scaler.set_look(Look::Crt);
    scaler.scale(*p, {0, 0, 640, 480}, crt.data(), 1280);
    scaler.set_look(Look::Plain);
    scaler.scale(*p, {0, 0, 640, 480}, again.data(), 1280);
    EXPECT_NE(crt, plain);
    EXPECT_EQ(again, plain);
    EXPECT_EQ(plain[static_cast<std::size_t>(21) * 1280 + 21], WHITE);
    EXPECT_EQ(plain[static_cast<std::size_t>(21) * 1280 + 19], GREEN);
}

}  // namespace
