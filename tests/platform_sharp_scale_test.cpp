// The sharp scaler: plain repetition at whole multiples, edges one output
// pixel wide otherwise, the same pixels whether the whole picture or only
// a changed part is scaled, and a sensible picture when it must shrink.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/shared/sharp_scale.h"

using namespace platform;

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFFFF;

std::unique_ptr<Picture> random_picture(int w, int h, unsigned seed) {
    auto p = std::make_unique<Picture>();
    p->resize(w, h);
    std::mt19937 random(seed);
    for (auto& px : p->pixels()) px = 0xFF000000u | (random() & 0xFFFFFFu);
    return p;
}

std::vector<std::uint32_t> scaled(SharpScaler& scaler, const Picture& p, int w, int h) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0);
    scaler.prepare(p.width(), p.height(), w, h);
    Rect written = scaler.scale(p, {0, 0, p.width(), p.height()}, out.data(), static_cast<std::size_t>(w));
    EXPECT_EQ(written, (Rect{0, 0, w, h}));
    return out;
}

TEST(SharpScale, AtAWholeMultipleRepeatsEachPixel) {
    auto p = random_picture(640, 480, 1);
    SharpScaler scaler;
    for (auto [w, h] : {std::pair{640, 480}, {1280, 960}, {1920, 1440}, {1280, 480}}) {
        const auto out = scaled(scaler, *p, w, h);
        const int kx = w / 640, ky = h / 480;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(out[static_cast<std::size_t>(y) * w + x], p->at(x / kx, y / ky)) << w << "x" << h;
            }
        }
    }
}

// Stripes four pixels wide, across and then down, shown at sizes that are
// not whole multiples: each stripe keeps its pure colour but for at most
// one blended output pixel at each edge, and every blend is a grey between.
TEST(SharpScale, OtherwiseBlendsOnlyOneOutputPixelAtEachEdge) {
    auto p = std::make_unique<Picture>();
    p->resize(720, 400);
    SharpScaler scaler;
    for (bool across : {true, false}) {
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 720; ++x) p->row(y)[x] = ((across ? x : y) / 4 % 2) ? WHITE : BLACK;
        }
        for (auto [w, h] : {std::pair{1280, 960}, {1920, 1440}, {720, 540}, {2560, 1920}, {1000, 777}}) {
            const auto out = scaled(scaler, *p, w, h);
            const int lines = across ? h : w, length = across ? w : h;
            for (int line = 0; line < lines; line += 7) {
                int blends_in_a_row = 0, pure = 0;
                for (int i = 0; i < length; ++i) {
                    const int x = across ? i : line, y = across ? line : i;
                    const std::uint32_t c = out[static_cast<std::size_t>(y) * w + x];
                    ASSERT_EQ(c >> 24, 0xFFu);
                    ASSERT_EQ((c >> 16) & 0xFF, c & 0xFF);
                    ASSERT_EQ((c >> 8) & 0xFF, c & 0xFF);
                    const bool blended = c != WHITE && c != BLACK;
                    blends_in_a_row = blended ? blends_in_a_row + 1 : 0;
                    pure += !blended;
                    ASSERT_LE(blends_in_a_row, 1) << w << "x" << h << " at " << x << "," << y;
                }
                EXPECT_GT(pure, length / 2) << w << "x" << h;
            }
        }
    }
}

// The light an output row shows is the light of the picture under it: the
// blend is by how much of each output pixel lies on each picture pixel.
TEST(SharpScale, BlendsByHowMuchOfTheOutputPixelEachPictureTouches) {
    auto p = std::make_unique<Picture>();
    p->resize(720, 400);
    p->fill(BLACK);
    for (int y = 0; y < 400; ++y) p->row(y)[100] = WHITE;  // one white column
    SharpScaler scaler;
    const int w = 1280, h = 960;
    const auto out = scaled(scaler, *p, w, h);
    double light = 0;
    for (int x = 0; x < w; ++x) light += (out[static_cast<std::size_t>(200) * w + x] & 0xFF) / 255.0;
    EXPECT_NEAR(light, 1280.0 / 720.0, 0.02);
}

// In either look: in the CRT look the glow reaches a column farther.
TEST(SharpScale, APartScaledGivesThePixelsOfTheWholeAndCoversAllThatChanged) {
    for (const Look look : {Look::Plain, Look::Crt}) {
        SharpScaler scaler;
        scaler.set_look(look);
        const int reach = look == Look::Crt ? 1 : 0;
        for (auto [sw, sh, w, h] : {std::tuple{720, 400, 1280, 960},
                                    {640, 480, 1280, 960},
                                    {720, 400, 640, 480},
                                    {640, 480, 1500, 1100},
                                    {640, 480, 640, 480},
                                    {640, 480, 1920, 1440}}) {
            auto before = random_picture(sw, sh, 2);
            auto after = std::make_unique<Picture>(*before);
            const Rect part{sw / 3, sh / 4, 37, 16};
            std::mt19937 random(3);
            for (int y = part.y; y < part.y + part.h; ++y) {
                for (int x = part.x; x < part.x + part.w; ++x) after->row(y)[x] = 0xFF000000u | (random() & 0xFFFFFFu);
            }
            auto out = scaled(scaler, *before, w, h);
            const Rect written = scaler.scale(*after, part, out.data(), static_cast<std::size_t>(w));
            EXPECT_EQ(out, scaled(scaler, *after, w, h))
                << sw << "x" << sh << " to " << w << "x" << h << " " << (look == Look::Crt ? "crt" : "plain");
            EXPECT_GT(written.w, 0);
            EXPECT_LE(written.x + written.w, w);
            EXPECT_LE(written.y + written.h, h);
            // Nothing outside the region's own neighbourhood was written.
            EXPECT_LE(written.w, (part.w + 2 + 2 * reach) * w / sw + 2);
            EXPECT_LE(written.h, (part.h + 2) * h / sh + 2);
        }
    }
}

TEST(SharpScale, ShrinksBelowThePictureSizeKeepingPureAreasPure) {
    auto p = std::make_unique<Picture>();
    p->resize(720, 400);
    p->fill(BLACK);
    for (int y = 100; y < 300; ++y) {
        for (int x = 200; x < 500; ++x) p->row(y)[x] = WHITE;
    }
    SharpScaler scaler;
    const auto out = scaled(scaler, *p, 640, 480);
    EXPECT_EQ(out[static_cast<std::size_t>(240) * 640 + 310], WHITE);
    EXPECT_EQ(out[static_cast<std::size_t>(10) * 640 + 10], BLACK);
    EXPECT_EQ(out[static_cast<std::size_t>(479) * 640 + 639], BLACK);
}

}  // namespace
