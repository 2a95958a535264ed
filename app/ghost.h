#pragma once
// Where the ghost's paths come from: a recording's first game, played at
// full speed in the program's own process before the game begins (or, for
// a kept run, when the stage begins), with no window, no sound and no
// transcript.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "platform/shared/ghost.h"

namespace app {

// What a recording's first game drove in each stage: the car's path and
// the points. The game is played from an empty list, which a first game's
// stages do not depend on, and no further than the bound of a run from
// elsewhere (platform/headless/script.h): when it goes on past it, too_long
// says why. With `practice`, the recording is a practice of that stage (its
// processor class from its "processor" line, else from its keys), and its
// first drive of the stage is taken.
struct FirstGame {
    platform::GhostPaths paths;
    std::array<std::optional<std::int16_t>, platform::GHOST_STAGES> points{};
    std::string too_long;
};
FirstGame first_game(platform::headless::Script recording, int practice = 0);
// The paths alone; what too_long points to is told why the play stopped
// at its bound.
platform::GhostPaths ghost_paths(platform::headless::Script recording, std::string* too_long = nullptr);

// Whether any stage has a path.
bool any_path(const platform::GhostPaths& paths);

// The line that says a file drives no stage to race (a recording of the
// menu alone, or no recording at all).
std::string no_stage_line(const std::string& name);

// The ghost from a recording the player chose (in the page, while the game
// runs): its paths race from the next stage on.
class RecordingGhost : public platform::GhostSource {
public:
    // Takes the recording's paths; or keeps the paths it had and returns
    // why this one has none ("line 2: ...", "it drives no stage to race"),
    // to follow "FILE is no recording of a game: ".
    std::string load(std::string_view text);
    std::optional<platform::GhostPath> path(int stage) override;

private:
    platform::GhostPaths paths_;
};

// The best kept run that reached a stage: the highest entry of the ten best
// whose run has that stage. The list's kept runs come from elsewhere; this
// asks for them when a stage begins, so a run kept during this session
// races from the next stage on.
class KeptRuns {
public:
    virtual ~KeptRuns() = default;
    // The kept runs' recordings, best entry first (runs that cannot be read
    // are left out).
    virtual std::vector<platform::headless::Script> runs() = 0;
};

// The runs kept beside a list's file, as a program that only reads them
// finds them: a run kept during this session is there once the list is saved.
class ListFileRuns : public KeptRuns {
public:
    explicit ListFileRuns(std::filesystem::path list_file) : list_file_(std::move(list_file)) {}
    std::vector<platform::headless::Script> runs() override;

private:
    std::filesystem::path list_file_;
};

// The ghost from kept runs: each stage's path from the best run that has it.
class KeptRunGhost : public platform::GhostSource {
public:
    explicit KeptRunGhost(KeptRuns& runs) : runs_(runs) {}
    std::optional<platform::GhostPath> path(int stage) override;

private:
    KeptRuns& runs_;
};

}  // namespace app
