// The messages drawn over the shown picture: in the top-right corner, for as
// long as they last, never in the game's picture; the shown picture follows
// the game's changes under them and is the game's again when they go. And
// the volume's gain on the tone's samples.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/font.h"
#include "platform/shared/overlay.h"
#include "platform/shared/picture_changes.h"
#include "platform/shared/volume.h"

using namespace platform;

namespace {

constexpr std::uint32_t GREEN = 0xFF00AA00;
constexpr std::uint32_t BLUE = 0xFF0000AA;

// The pixels of `a` and `b` that differ, as the rectangle around them.
Rect difference(const Picture& a, const Picture& b) {
    int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

struct Pictures {
    std::unique_ptr<Picture> game = std::make_unique<Picture>();
    std::unique_ptr<Picture> next = std::make_unique<Picture>();
    std::unique_ptr<Picture> shown = std::make_unique<Picture>();
    Pictures() {
        game->fill(GREEN);
        next->fill(GREEN);
        shown->fill(GREEN);
    }
    // A new frame of the game's: `next` into `game`, then composed.
    PictureChanges frame(Overlay& overlay, Micros now) {
        return overlay.compose(*game, take_changes(*game, *next), now, *shown);
    }
};

TEST(Messages, ANoteLastsItsTimeAndTheLastingOneUntilItIsChanged) {
    Messages m;
    EXPECT_TRUE(m.lines(0).empty());
    EXPECT_EQ(m.area({640, 480}, 0), Rect{});
    m.note("vorky-0001.png saved", 1000);
    EXPECT_EQ(m.lines(1000), std::vector<std::string>{"vorky-0001.png saved"});
    EXPECT_EQ(m.lines(1000 + Messages::NOTE_US - 1).size(), 1u);
    EXPECT_TRUE(m.lines(1000 + Messages::NOTE_US).empty());
    m.set_lasting("paused");
    m.note("volume 40", 5000);
    EXPECT_EQ(m.lines(5000), (std::vector<std::string>{"paused", "volume 40"}));
    EXPECT_EQ(m.lines(50'000'000), std::vector<std::string>{"paused"});
    m.set_lasting("");
    EXPECT_TRUE(m.lines(50'000'000).empty());
}

TEST(Messages, SitInTheTopRightCornerOfEitherPictureAndLongLinesAreCut) {
    struct Case {
        Size picture;
        std::string text;
        Rect expected;
    };
    const Case cases[] = {
        {{640, 480}, "paused", {640 - 8 - 56, 8, 56, 24}},
        {{720, 400}, "paused", {720 - 8 - 56, 8, 56, 24}},
        // 76 columns fit in 640 less the margins and the padding.
        {{640, 480}, std::string(100, 'x'), {8, 8, 624, 24}},
    };
    for (const Case& c : cases) {
        Messages m;
        m.set_lasting(c.text);
        EXPECT_EQ(m.area(c.picture, 0), c.expected) << c.picture.w << " " << c.text.size();
    }
}

TEST(Overlay, DrawsTheMessageOverTheShownPictureOnlyAndTakesItAwayWhenItGoes) {
    Pictures p;
    Overlay overlay;
    Messages m;
    overlay.add(m);
    p.frame(overlay, 0);
    m.note("paused", 0, 1000);
    const PictureChanges came = overlay.refresh(*p.game, 10, *p.shown);
    const Rect box = m.area({640, 480}, 10);
    // The game's picture is untouched; the shown one differs within the box.
    EXPECT_EQ(difference(*p.game, *p.next), Rect{});
    const Rect drawn = difference(*p.game, *p.shown);
    EXPECT_TRUE(inside(drawn, box)) << drawn.x << "," << drawn.y << " " << drawn.w << "x" << drawn.h;
    ASSERT_GT(came.count, 0);
    for (int i = 0; i < came.count; ++i) EXPECT_TRUE(inside(drawn, came.parts[0]) || came.count > 1);
    // The box darkens the picture and the text is in the VGA font: the 'p'
    // of "paused", its first row of ink.
    EXPECT_EQ(p.shown->at(box.x + 1, box.y + 1), 0xFF002A00u);
    const auto& glyph = font::vga16()['p'];
    int row = 0;
    while (glyph[static_cast<std::size_t>(row)] == 0) ++row;
    int col = 0;
    while (!(glyph[static_cast<std::size_t>(row)] & (0x80 >> col))) ++col;
    EXPECT_EQ(p.shown->at(box.x + Messages::PADDING + col, box.y + Messages::PADDING + row), Messages::TEXT);
    // Nothing changed: nothing to show again.
    EXPECT_EQ(overlay.refresh(*p.game, 20, *p.shown).count, 0);
    // Gone: the parts it covered come back as the game has them.
    const PictureChanges went = overlay.refresh(*p.game, 1000, *p.shown);
    EXPECT_GT(went.count, 0);
    EXPECT_EQ(difference(*p.game, *p.shown), Rect{});
    EXPECT_EQ(overlay.refresh(*p.game, 2000, *p.shown).count, 0);
}

TEST(Overlay, TheGamesChangesUnderAMessageShowWithTheMessageStillOverThem) {
    Pictures p;
    Overlay overlay;
    Messages m;
    overlay.add(m);
    m.set_lasting("paused");
    p.frame(overlay, 0);
    const Rect box = m.area({640, 480}, 0);
    // A blue band across the picture's top rows, through the box.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 640; ++x) p.next->row(y)[x] = BLUE;
    const PictureChanges changes = p.frame(overlay, 1);
    ASSERT_GT(changes.count, 0);
    EXPECT_EQ(difference(*p.game, *p.next), Rect{});
    EXPECT_EQ(p.shown->at(0, 0), BLUE);
    EXPECT_EQ(p.shown->at(box.x + 1, box.y + 1), 0xFF00002Au);  // blue, darkened under the box
    EXPECT_TRUE(inside(difference(*p.game, *p.shown), box));
}

TEST(Overlay, WithNothingOverThePictureTheShownPictureIsTheGamesAndSoAreItsChanges) {
    Pictures p;
    Overlay overlay;
    Messages m;
    overlay.add(m);
    for (int x = 100; x < 120; ++x) p.next->row(200)[x] = BLUE;
    const PictureChanges changes = p.frame(overlay, 0);
    ASSERT_EQ(changes.count, 1);
    EXPECT_EQ(changes.parts[0], (Rect{100, 192, 20, 16}));
    EXPECT_EQ(difference(*p.game, *p.shown), Rect{});
    // A picture of another size: all of it, the message over it.
    m.set_lasting("paused");
    p.next->resize(720, 400);
    p.next->fill(GREEN);
    const PictureChanges all = p.frame(overlay, 0);
    EXPECT_TRUE(all.resized);
    EXPECT_EQ(p.shown->width(), 720);
    EXPECT_TRUE(inside(difference(*p.game, *p.shown), m.area({720, 400}, 0)));
    EXPECT_NE(difference(*p.game, *p.shown), Rect{});
}

TEST(Volume, TheGainScalesTheSamplesAndRampsToANewVolumeWithoutAJump) {
    constexpr int RATE = 48000;
    VolumeGain gain(RATE, 50);
    std::vector<float> s(RATE / 10, 0.5f);
    gain.apply(s.data(), static_cast<int>(s.size()));
    for (float v : s) EXPECT_FLOAT_EQ(v, 0.25f);
    // Muted: down to silence within the tone's own ramp, never a step
    // larger than a ramp's sample.
    gain.set(0);
    std::fill(s.begin(), s.end(), 1.0f);
    gain.apply(s.data(), static_cast<int>(s.size()));
    const int ramp = static_cast<int>(0.003 * RATE) + 1;
    EXPECT_EQ(s[static_cast<std::size_t>(ramp)], 0.0f);
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_LE(s[i - 1] - s[i], 1.0f / (0.003f * RATE) + 1e-6f);
    EXPECT_EQ(s.back(), 0.0f);
    gain.set(100);
    std::fill(s.begin(), s.end(), 1.0f);
    gain.apply(s.data(), static_cast<int>(s.size()));
    EXPECT_FLOAT_EQ(s.back(), 1.0f);
}

TEST(Volume, StepsStayWithinZeroAndAHundredAndTellWhatTheyDid) {
    EXPECT_EQ(louder(DEFAULT_VOLUME), DEFAULT_VOLUME + VOLUME_STEP);
    EXPECT_EQ(louder(95), 100);
    EXPECT_EQ(louder(100), 100);
    EXPECT_EQ(quieter(5), 0);
    EXPECT_EQ(quieter(0), 0);
    EXPECT_EQ(describe_volume(40, false), "volume 40");
    EXPECT_EQ(describe_volume(40, true), "sound off");
}

}  // namespace
