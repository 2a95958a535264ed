// A replay's controls change its pace and never its game: the speeds and
// the pause on the replay's clock, the tone silenced where nothing is to be
// heard, and a watched run with every control pressed at set moments that
// writes the same recording, places the same runs and leaves the same list
// as the replay that nobody touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "platform/record/replay_host.h"
#include "platform/record/virtual_host.h"
#include "tests/support/source_file.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::Micros;
using platform::ReplayControl;
using platform::record::ReplayHost;

// The window as the replay sees it: a virtual clock, and what was shown,
// heard and told; `at_show` and `at_wait` press the viewer's controls.
class Viewer : public platform::record::VirtualHost {
public:
    explicit Viewer(platform::ReplayControls& controls) : controls_(controls) {
        controls_.told = [this](const std::string& note, bool paused) {
            if (!note.empty()) notes.push_back(note);
            this->paused = paused;
        };
    }
    void show(const platform::Frame&, platform::ShowReason) override {
        ++shows;
        if (at_show) at_show(shows);
    }
    void wait_until(Micros when) override {
        ++waits;
        if (paused) ++paused_waits;
        VirtualHost::wait_until(when);
        if (at_wait) at_wait();
    }
    void sound(unsigned hz) override { tones.push_back(hz); }
    void nosound() override { tones.push_back(0); }
    void stage_begins(int stage) override { stages.push_back(stage); }
    void press(ReplayControl control) { controls_.press(control); }

    std::function<void(int shows)> at_show;
    std::function<void()> at_wait;
    int shows = 0;
    int waits = 0;
    int paused_waits = 0;
    bool paused = false;
    std::vector<std::string> notes;
    std::vector<unsigned> tones;
    std::vector<int> stages;

private:
    platform::ReplayControls& controls_;
};

platform::headless::Script script_of(const std::string& text) { return platform::headless::parse_script(text); }

TEST(ReplayPace, EachSpeedRunsTheReplaysClockAtItsPaceOnTheWindows) {
    const Micros expected[] = {4000, 2000, 1000, 500, 250, 125};
    platform::ReplayControls controls;
    Viewer window(controls);
    ReplayHost replay(window, script_of("keys l\n"), &controls);
    for (int i = 0; i < 2; ++i) window.press(ReplayControl::Slower);
    for (std::size_t speed = 0; speed + 1 < platform::REPLAY_SPEEDS.size(); ++speed) {
        replay.wait_until(replay.now());  // takes the controls pressed
        ASSERT_EQ(replay.speed(), speed);
        const Micros start = window.now();
        replay.wait_until(replay.now() + 1000);
        EXPECT_EQ(window.now() - start, expected[speed]) << platform::REPLAY_SPEEDS[speed].name;
        window.press(ReplayControl::Faster);
    }
    // As fast as it draws: no pause but the window's moment to draw, once a refresh.
    replay.wait_until(replay.now());
    ASSERT_EQ(replay.speed(), platform::REPLAY_SPEEDS.size() - 1);
    const Micros start = window.now();
    for (int i = 0; i < 100; ++i) replay.wait_until(replay.now() + 1000);
    EXPECT_EQ(window.now() - start, ReplayHost::DRAW_US);
    window.press(ReplayControl::Faster);
    replay.wait_until(replay.now());
    EXPECT_EQ(window.notes.back(), "speed as fast as it draws (the fastest)");
    EXPECT_EQ(window.notes.front(), "speed 1/2x");
}

TEST(ReplayPace, PausedTheReplaysClockStandsStillAndTheToneIsSilent) {
    platform::ReplayControls controls;
    Viewer window(controls);
    ReplayHost replay(window, script_of("keys l\n"), &controls);
    replay.sound(262);
    window.press(ReplayControl::PauseOrGo);
    const Micros paused_at = replay.now();
    // Going on after ten of the window's waits.
    window.at_wait = [&] {
        if (window.paused && window.paused_waits == 10) window.press(ReplayControl::PauseOrGo);
    };
    replay.wait_until(paused_at + 1000);
    EXPECT_EQ(window.paused_waits, 10);
    EXPECT_EQ(replay.now(), paused_at + 1000);
    EXPECT_GE(window.now(), 10 * ReplayHost::PAUSED_WAIT_US);
    EXPECT_EQ(window.tones, (std::vector<unsigned>{262, 0, 262}));
    EXPECT_FALSE(replay.paused());
}

// A recording through its five stages, with a list of its own.
std::string five_stages() { return vorky_test::example("five-stages.txt"); }

// What a replay came to: the recording written as the game consumed it (its
// notes of the screens included, the line that dates it left out), the
// runs placed, the list it left and its exit code.
struct Outcome {
    std::string recorded;
    std::vector<std::string> placed;
    std::string list;
    int code = -1;
    bool operator==(const Outcome&) const = default;
};

std::string undated(const std::string& text) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.find(" UTC.") == std::string::npos) kept += line + "\n";
    return kept;
}

Outcome replayed(platform::Host& window, platform::ReplayControls* controls, const std::filesystem::path& dir) {
    Outcome outcome;
    app::Options options;
    options.dir = dir.string();
    options.replay_saves = true;
    platform::StringOut record, err;
    app::Played played;
    played.controls = controls;
    played.restart_record = [&record] { record.take(); };
    played.placed = [&](int position, std::int16_t total, const std::string& name) {
        outcome.placed.push_back(std::to_string(position) + " " + std::to_string(total) + " " + name);
    };
    outcome.code = app::play_replay(window, script_of(five_stages()), options, &record, err, played);
    outcome.recorded = undated(record.str());
    outcome.list = vorky_test::file_bytes((dir / "Lista.lst").string());
    return outcome;
}

TEST(ReplayControls, EveryControlLeavesTheGameAsTheReplayNobodyTouched) {
    vorky_test::TempFolder untouched_dir("untouched", vorky_test::TempFolder::Enter::No);
    vorky_test::TempFolder watched_dir("watched", vorky_test::TempFolder::Enter::No);
    platform::record::VirtualHost nothing;
    const Outcome untouched = replayed(nothing, nullptr, untouched_dir.path());
    ASSERT_EQ(untouched.code, 0);
    ASSERT_EQ(untouched.placed, (std::vector<std::string>{"1 2073 Kuski"}));

    // The viewer's presses, by the count of pictures the window has been
    // shown; a pause lets three frames by, one at a time, and goes on.
    platform::ReplayControls controls;
    Viewer window(controls);
    const std::map<int, std::vector<ReplayControl>> presses{
        {5, {ReplayControl::Faster, ReplayControl::Faster}},
        {40, {ReplayControl::NextStage}},
        {80, {ReplayControl::PauseOrGo}},
        {200, {ReplayControl::NextStage, ReplayControl::NextStage}},
        {500, {ReplayControl::StageStart}},
        {700, {ReplayControl::Slower, ReplayControl::FromStart}},
        {760, {ReplayControl::NextStage}},
        {900, {ReplayControl::Faster, ReplayControl::Faster, ReplayControl::Faster, ReplayControl::Faster}},
    };
    window.at_show = [&](int shows) {
        if (auto found = presses.find(shows); found != presses.end())
            for (ReplayControl control : found->second) window.press(control);
    };
    int steps = 0;
    window.at_wait = [&] {
        if (!window.paused || window.paused_waits % 3 != 0) return;
        window.press(++steps <= 3 ? ReplayControl::Frame : ReplayControl::PauseOrGo);
    };
    const Outcome watched = replayed(window, &controls, watched_dir.path());
    EXPECT_EQ(watched, untouched);
    EXPECT_EQ(watched.recorded, untouched.recorded);
    // Each control did what it says.
    const std::vector<std::string> expected_notes{"speed 2x",
                                                  "speed 4x",
                                                  "stage 2",
                                                  "frame",
                                                  "frame",
                                                  "frame",
                                                  "stage 4",
                                                  "stage 4",
                                                  "speed 2x",
                                                  "from the beginning",
                                                  "stage 2",
                                                  "speed 4x",
                                                  "speed 8x",
                                                  "speed as fast as it draws",
                                                  "speed as fast as it draws (the fastest)"};
    ASSERT_EQ(window.notes.size(), expected_notes.size()) << testing::PrintToString(window.notes);
    for (std::size_t i = 0; i < expected_notes.size(); ++i)
        EXPECT_TRUE(window.notes[i].starts_with(expected_notes[i])) << i << ": " << window.notes[i];
    EXPECT_EQ(steps, 4);
}

TEST(ReplayControls, NoJumpPastTheLastStageNorWhileTheRecordingCannotStartAgain) {
    // Stage 1 only: the processor, a drive straight on, and the list.
    const std::string one_stage = "keys u1\nkeys \\e\nkeys \\el\n";
    platform::ReplayControls controls;
    Viewer window(controls);
    ReplayHost replay(window, script_of(one_stage), &controls, 1);
    replay.stage_begins(1);
    window.press(ReplayControl::NextStage);
    EXPECT_NO_THROW(replay.poll_interrupt());
    replay.wait_until(replay.now());
    EXPECT_NO_THROW(replay.poll_interrupt());
    EXPECT_EQ(window.notes.back(), "no stage after this one");
    window.press(ReplayControl::StageStart);
    replay.wait_until(replay.now());
    EXPECT_THROW(replay.poll_interrupt(), ReplayHost::Jump);
    replay.restart();
    EXPECT_TRUE(replay.unseen());
    replay.allow_jumps(false);
    replay.stage_begins(1);
    EXPECT_FALSE(replay.unseen());
    window.press(ReplayControl::FromStart);
    replay.wait_until(replay.now());
    EXPECT_NO_THROW(replay.poll_interrupt());
    EXPECT_EQ(window.notes.back(), "no jumps while the recording is written");
}

}  // namespace
