#pragma once
// The best practice drive of each stage, kept beside the list in the folder
// "Lista.practice": stage-N.txt, a recording of that one drive, from its
// title to the Esc that left its result, which `--practice N --replay FILE`
// plays back and `--practice N --ghost` races. The list and its runs are
// never touched by practice.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/ghost.h"
#include "platform/headless/script.h"
#include "platform/shared/ghost.h"

namespace app {

constexpr int PRACTICE_STAGES = 5;

// "Lista.practice" beside the list's file.
std::filesystem::path practice_folder(const std::filesystem::path& list_file);
// "stage-3.txt".
std::string practice_file_name(int stage);

// The points a recording of practice drives in its first drive of the
// stage (none when it drives none).
std::optional<std::int16_t> practice_points(const platform::headless::Script& recording, int stage);

// The bests as the folder holds them, read when first asked for; a best
// kept here is the one asked for from then on.
class PracticeBests {
public:
    explicit PracticeBests(std::filesystem::path list_file) : folder_(practice_folder(list_file)) {}

    // Stage N's best (1 to 5): its recording, and the points it drives.
    const std::optional<platform::headless::Script>& recording(int stage);
    std::optional<std::int16_t> points(int stage);

    // A drive of stage N with its points and its recording: kept when it
    // beats the best (a tie keeps the older). The empty line, or why it
    // could not be kept.
    std::string offer(int stage, std::int16_t points, const std::string& recording);

private:
    struct Best {
        bool read = false;
        std::optional<platform::headless::Script> recording;
        std::optional<std::int16_t> points;
    };
    Best& best(int stage);

    std::filesystem::path folder_;
    std::array<Best, PRACTICE_STAGES> bests_{};
};

// The ghost of a practice: the stage's best practice drive as the folder
// holds it when the stage begins (the drive just kept races from the next
// one), else the best kept run that reached the stage.
class PracticeGhost : public platform::GhostSource {
public:
    PracticeGhost(std::filesystem::path list_file, KeptRuns& runs) : list_file_(std::move(list_file)), runs_(runs) {}
    std::optional<platform::GhostPath> path(int stage) override;

private:
    std::filesystem::path list_file_;
    KeptRunGhost runs_;
};

}  // namespace app
