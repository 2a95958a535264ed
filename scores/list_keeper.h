#pragma once
// Where a run of the program keeps the list and the runs behind its
// entries, and whether it writes them (a replay leaves the player's list as
// it was; a file that could not be read at start is left alone). The quit
// key and a closed window ask it to save; the game knows nothing of why it
// may not.

#include <filesystem>
#include <string>

#include "scores/kept_runs.h"
#include "scores/lista.h"

namespace scores {

// What became of a save.
struct SaveOutcome {
    bool failed = false;  // the list was not written
    // One line on what the save could not do; empty when all went well. A
    // list that was written may come with one (its folder not flushed).
    std::string problem;
};

class ListKeeper {
public:
    // `loaded` is the list as the file held it at start; the runs kept
    // beside it are read when this run writes the list.
    ListKeeper(std::filesystem::path file, bool saves, bool unreadable, const Lista& loaded);

    bool saves() const { return saves_; }
    const std::filesystem::path& file() const { return file_; }
    // The run behind each entry, saved beside the list with it.
    KeptRuns& runs() { return runs_; }

    // The list save. When another program has saved the file since it was
    // loaded or last saved, this run's new entries are placed into what it
    // holds, and `list` becomes that; the runs follow their entries.
    SaveOutcome save(Lista& list);

private:
    std::filesystem::path file_;
    bool saves_;
    bool unreadable_;
    // The list as the file held it when it was loaded or last saved: what
    // this run placed is what the game's list holds beyond it.
    Lista as_saved_;
    KeptRuns runs_;
};

}  // namespace scores
