/*
 * Keeps one best recording per practice stage in a folder beside the list, and picks a stage's
 * ghost from it. best() loads a stage's file at most once per PracticeBests; offer() compares a
 * new drive with that memory, then replaces the file and after it the memory. PracticeGhost reads
 * the folder afresh and falls back on the kept runs.
 */
#include "app/practice.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/ghost.h"
#include "platform/files.h"

namespace app {

std::filesystem::path practice_folder(const std::filesystem::path& list_file) {
    // Only the extension changes: scores/Lista.txt gives scores/Lista.practice.
    return list_file.parent_path() / (list_file.stem().string() + ".practice");
}

std::string practice_file_name(int stage) { return "stage-" + std::to_string(stage) + ".txt"; }

std::optional<std::int16_t> practice_points(const platform::headless::Script& recording, int stage) {
    if (stage < 1 || stage > PRACTICE_STAGES) return std::nullopt;
    return first_game(recording, stage).points[static_cast<std::size_t>(stage - 1)];
}

PracticeBests::Best& PracticeBests::best(int stage) {
    Best& best = bests_[static_cast<std::size_t>(stage - 1)];
    if (best.read) return best;
    // Set before the reading, so a missing or unreadable file is not tried again; offer() can
    // still fill the entry.
    best.read = true;
    // A best that cannot be read, or drives nothing, is no best: the next
    // drive of the stage takes its place.
    const platform::files::Folder folder(folder_, false);
    if (!folder.is_open()) return best;
    const auto text = platform::files::read_whole(folder, practice_file_name(stage), platform::files::Kind::KeptRun);
    if (!text.bytes) return best;
    try {
        best.recording = platform::headless::parse_script(*text.bytes);
    } catch (const platform::headless::ScriptError&) {
        return best;
    }
    best.points = practice_points(*best.recording, stage);
    // Recording and points stand together or not at all, so recording() never hands out a script
    // that does not drive the stage.
    if (!best.points) best.recording.reset();
    return best;
}

const std::optional<platform::headless::Script>& PracticeBests::recording(int stage) { return best(stage).recording; }

std::optional<std::int16_t> PracticeBests::points(int stage) { return best(stage).points; }

std::string PracticeBests::offer(int stage, std::int16_t points, const std::string& recording) {
    if (stage < 1 || stage > PRACTICE_STAGES) return {};
    Best& kept = best(stage);
    // With no best yet, any points go on; against a best of 120, 120 stops here and 121 goes on.
    if (kept.points && *kept.points >= points) return {};
    const std::string path = folder_.string();
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return "cannot keep the practice's best: cannot make " + path + ": " + std::strerror(errno);
    // The folder is never reached through a link, and the file is written
    // in it, held open.
    const platform::files::Folder folder(folder_, false);
    if (!folder.is_open()) return "cannot keep the practice's best: cannot use " + path + ": " + folder.problem();
    const std::string name = practice_file_name(stage);
    const auto replaced = platform::files::replace(folder, name, recording, platform::files::Kind::KeptRun);
    if (!replaced) return "cannot keep the practice's best in " + (folder_ / name).string() + ": " + replaced.problem;
    try {
        // Reached only once the file is replaced: a failed write leaves the old best as the one to
        // beat.
        kept.recording = platform::headless::parse_script(recording);
        kept.points = points;
    } catch (const platform::headless::ScriptError&) {
    }
    return {};
}

std::optional<platform::GhostPath> PracticeGhost::path(int stage) {
    PracticeBests bests(list_file_);
    if (const auto& best = bests.recording(stage)) {
        auto paths = first_game(*best, stage).paths;
        auto& path = paths[static_cast<std::size_t>(stage - 1)];
        // A path without points counts as none, and the kept runs are asked instead.
        if (path && !path->points.empty()) return std::move(path);
    }
    return runs_.path(stage);
}

}  // namespace app
