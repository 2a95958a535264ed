// The ghost over the shown picture: where it stands at each frame of a
// path, which stage a show belongs to (the one the game said begins), and
// what it draws (and leaves alone).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/shared/ghost.h"
#include "platform/shared/palette.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "tests/support/colour_vision.h"

namespace {

using platform::Frame;
using platform::Ghost;
using platform::GhostPath;
using platform::GhostPlace;
using platform::GhostPoint;
using platform::Picture;
using platform::ShowReason;

const GhostPath PATH{{{100, 200}, {110, 200}, {120, 210}}};

struct PlaceCase {
    std::size_t frame;
    GhostPlace place;
};

TEST(GhostPlace, FollowsThePathAndStaysEndedWhereItMetTheVerge) {
    // The last point is the run's end tone: the car on the verge.
    const PlaceCase cases[] = {
        {0, {{100, 200}, false}}, {1, {{110, 200}, false}},    {2, {{120, 210}, true}},
        {3, {{120, 210}, true}},  {40000, {{120, 210}, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::ghost_place(PATH, c.frame), c.place) << "frame " << c.frame;
    EXPECT_EQ(platform::ghost_place(GhostPath{}, 0), std::nullopt);
}

void enter_graphics(platform::Surface& surface) {
    if (surface.graphics_on()) surface.CLOSEGRAPH();
    std::int16_t driver = platform::DETECT, mode = 0;
    surface.INITGRAPH(driver, mode, "");
}

// A stage as a host is told and shown it: the game's word that stage k
// begins (none for 0), its countdown's pauses on the text screen, then
// graphics mode and its pauses.
struct ShownStage {
    platform::TextScreen text;
    platform::Surface surface;
    ShownStage(Ghost& ghost, int stage) { next(ghost, stage); }
    void next(Ghost& ghost, int stage) {
        if (surface.graphics_on()) surface.CLOSEGRAPH();
        if (stage != 0) ghost.stage_begins(stage);
        text.clear();
        text.write("3..2..1..");
        ghost.observe({&text, nullptr}, ShowReason::Delay);
        ghost.observe({&text, nullptr}, ShowReason::KeyWait);
        enter_graphics(surface);
    }
    Frame frame() const { return {&text, &surface}; }
};

TEST(StageFollower, TakesTheStageTheGameSaidBeginsAtItsEntryIntoGraphicsOnce) {
    // The word, then an entry into graphics mode: the stage; a number no
    // stage has is none.
    const std::pair<int, int> cases[] = {{1, 1}, {3, 3}, {5, 5}, {0, 0}, {6, 0}, {-1, 0}};
    for (const auto& [told, stage] : cases) {
        SCOPED_TRACE("told " + std::to_string(told));
        platform::TextScreen text;
        platform::Surface surface;
        platform::StageFollower follower;
        follower.stage_begins(told);
        // The title and the countdown are shown in text mode: nothing yet.
        EXPECT_FALSE(follower.observe({&text, nullptr}, ShowReason::Delay));
        EXPECT_EQ(follower.stage(), 0);
        enter_graphics(surface);
        // Only a pause is a frame of the stage.
        EXPECT_FALSE(follower.observe({&text, &surface}, ShowReason::KeyWait));
        EXPECT_EQ(follower.observe({&text, &surface}, ShowReason::Delay), stage != 0);
        EXPECT_EQ(follower.stage(), stage);
        EXPECT_FALSE(follower.observe({&text, &surface}, ShowReason::Delay));
        EXPECT_EQ(follower.frame(), 1u);
        // Graphics mode closed and entered again with no new word is no stage.
        EXPECT_FALSE(follower.observe({&text, nullptr}, ShowReason::CloseGraph));
        EXPECT_EQ(follower.stage(), 0);
        enter_graphics(surface);
        EXPECT_FALSE(follower.observe({&text, &surface}, ShowReason::Delay));
        EXPECT_EQ(follower.stage(), 0);
    }
}

TEST(StageFollower, AStageBegunOnANewSurfaceIsANewStageThoughItsEntriesCountTheSame) {
    // A replay that jumps back plays its game again on a surface of its own,
    // whose first entry counts as the old one's did.
    platform::TextScreen text;
    platform::StageFollower follower;
    platform::Surface first;
    follower.stage_begins(1);
    enter_graphics(first);
    EXPECT_TRUE(follower.observe({&text, &first}, ShowReason::Delay));
    EXPECT_TRUE(follower.observe({&text, nullptr}, ShowReason::KeyWait) == false && follower.stage() == 0);
    platform::Surface again;
    follower.stage_begins(1);
    enter_graphics(again);
    ASSERT_EQ(again.entries(), first.entries());
    EXPECT_TRUE(follower.observe({&text, &again}, ShowReason::Delay));
    EXPECT_EQ(follower.stage(), 1);
    EXPECT_EQ(follower.frame(), 0u);
}

class TwoStages : public platform::GhostSource {
public:
    std::optional<GhostPath> path(int stage) override {
        ++asked;
        if (stage == 2) return PATH;
        return std::nullopt;
    }
    int asked = 0;
};

TEST(GhostFollowing, CountsTheStagesPausesAndAsksForEachStagesPathOnce) {
    TwoStages source;
    Ghost ghost(&source);
    ShownStage stage(ghost, 2);
    const Frame frame = stage.frame();
    ghost.observe(frame, ShowReason::Delay);
    EXPECT_EQ(ghost.place(), (GhostPlace{{100, 200}, false}));
    // The countdown's tones and other shows are no frames.
    ghost.observe(frame, ShowReason::KeyWait);
    ghost.observe(frame, ShowReason::Delay);
    EXPECT_EQ(ghost.place(), (GhostPlace{{110, 200}, false}));
    ghost.observe(frame, ShowReason::Delay);
    ghost.observe(frame, ShowReason::Delay);
    EXPECT_EQ(ghost.place(), (GhostPlace{{120, 210}, true}));
    EXPECT_EQ(source.asked, 1);
    // Back on the text screen there is no ghost; the next stage, which has
    // no path, has none either.
    ghost.observe({&stage.text, nullptr}, ShowReason::KeyWait);
    EXPECT_EQ(ghost.place(), std::nullopt);
    stage.next(ghost, 3);
    ghost.observe(stage.frame(), ShowReason::Delay);
    EXPECT_EQ(ghost.place(), std::nullopt);
    EXPECT_EQ(source.asked, 2);
}

TEST(GhostFollowing, GraphicsThatNoStageBeganHasNoGhost) {
    TwoStages source;
    Ghost ghost(&source);
    ShownStage stage(ghost, 0);
    ghost.observe(stage.frame(), ShowReason::Delay);
    EXPECT_EQ(ghost.place(), std::nullopt);
    EXPECT_EQ(source.asked, 0);
}

int white_pixels(const Picture& picture) {
    int count = 0;
    for (std::uint32_t p : picture.pixels()) count += p == platform::GHOST_COLOUR;
    return count;
}

TEST(GhostDrawing, AFaintOutlineOfTheCarAndACrossWhenEnded) {
    auto picture = std::make_unique<Picture>();
    picture->fill(platform::BLACK);
    platform::draw_ghost(*picture, {{320, 240}, false});
    const int outline = white_pixels(*picture);
    // Every pixel drawn lies on a circle just round the car's disc, and the
    // inside is left.
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x) {
            if (picture->at(x, y) != platform::GHOST_COLOUR) continue;
            const int d2 = (x - 320) * (x - 320) + (y - 240) * (y - 240);
            EXPECT_GE(d2, 8 * 8) << x << "," << y;
            EXPECT_LE(d2, 10 * 10) << x << "," << y;
        }
    // Faint: well under the whole circle's 50-odd pixels, more than a few.
    EXPECT_GT(outline, 20);
    EXPECT_LT(outline, 40);
    EXPECT_EQ(picture->at(320, 240), platform::BLACK);
    platform::draw_ghost(*picture, {{320, 240}, true});
    EXPECT_EQ(picture->at(320, 240), platform::GHOST_COLOUR);
}

TEST(GhostDrawing, AtTheEdgesOnlyWhatLiesOnThePicture) {
    auto picture = std::make_unique<Picture>();
    for (GhostPoint at : {GhostPoint{0, 0}, GhostPoint{639, 479}, GhostPoint{-5, 240}, GhostPoint{700, -30},
                          GhostPoint{-32768, 32767}}) {
        picture->fill(platform::BLACK);
        platform::draw_ghost(*picture, {at, true});
        EXPECT_LE(white_pixels(*picture), 60);
    }
}

TEST(GhostDrawing, NeverOnTheTextScreenNorWhenHidden) {
    TwoStages source;
    Ghost ghost(&source);
    ShownStage stage(ghost, 2);
    ghost.observe(stage.frame(), ShowReason::Delay);
    auto picture = std::make_unique<Picture>();
    picture->fill(platform::BLACK);
    ghost.draw({&stage.text, nullptr}, *picture);
    EXPECT_EQ(white_pixels(*picture), 0);
    ghost.draw(stage.frame(), *picture);
    EXPECT_GT(white_pixels(*picture), 0);
    picture->fill(platform::BLACK);
    EXPECT_FALSE(ghost.toggle());
    ghost.draw(stage.frame(), *picture);
    EXPECT_EQ(white_pixels(*picture), 0);
    // Without a source it cannot be switched on.
    Ghost none;
    EXPECT_FALSE(none.toggle());
}

// The stage's colours in every set, as seen with normal vision and with each
// deficiency: the ghost stands apart from all of them.
TEST(GhostColour, StandsApartFromEveryStageColourInEverySet) {
    using colour_vision::Deficiency;
    const std::optional<Deficiency> sights[] = {std::nullopt, Deficiency::Deuteranopia, Deficiency::Protanopia,
                                                Deficiency::Tritanopia};
    for (auto palette : {platform::Palette::Standard, platform::Palette::Deuteranopia, platform::Palette::Protanopia,
                         platform::Palette::Tritanopia}) {
        const auto& colours = platform::palette_colours(palette);
        for (int index : {1, 2, 4, 6, 8}) {
            const std::uint32_t c = colours[static_cast<std::size_t>(index)], ghost = platform::GHOST_COLOUR & 0xFFFFFF;
            for (const auto& sight : sights) {
                const double d = sight ? colour_vision::seen_difference(*sight, c, ghost)
                                       : colour_vision::normal_difference(c, ghost);
                EXPECT_GT(d, 30.0) << "colour " << index << " of set " << static_cast<int>(palette);
            }
        }
    }
}

}  // namespace
