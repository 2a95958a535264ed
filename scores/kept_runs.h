#pragma once
// The run behind each entry of the list: a recording of it, from the menu's
// key to the name typed, kept in the folder "Lista.runs" beside the list's
// file. The list's file itself stays as the game always wrote it; a program
// that knows nothing of the folder reads the list as before.
//
// Each run is a file of its own, named after its entry and its contents,
// run_POINTS_NAME_HASH.txt (NAME as the hex of the name's bytes, its
// leading spaces dropped; HASH of the recording), so that the runs are
// matched to the entries from the names of the files alone: a run goes to
// the entry of its points and name; one whose name only matches goes to an
// entry of that name left without a run (a list whose points were edited by
// hand). Entries that match no file have no run.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "scores/lista_file.h"

namespace scores {

struct KeptRuns {
    // recording[I]: the run of entry I (positions 1 to 10), empty for none.
    std::array<std::string, LIST_SIZE + 1> recording{};
};

// "Lista.runs" beside the list's file.
std::filesystem::path runs_folder(const std::filesystem::path& list_file = LIST_FILE);

// The folder's runs matched to the list's entries. No folder, or files that
// cannot be read, give entries without runs, never an error.
KeptRuns load_kept_runs(const Lista& list, const std::filesystem::path& list_file = LIST_FILE);

// The placement of a run at position I (1 to 10): the runs from I down move
// one place down, as the entries do, the tenth is dropped, and the run is
// entry I's.
void keep_run(KeptRuns& runs, int I, std::string recording);

// Writes the runs of the list's entries into the folder (each file whole:
// a temporary file, then a rename) and removes the files of runs that no
// entry has any more. Made when missing, and only when a run is to be kept.
SaveResult save_kept_runs(const Lista& list, const KeptRuns& runs, const std::filesystem::path& list_file = LIST_FILE);

// The recording of entry N's run (1 to 10) for the list in the list's file,
// as a program that only reads them finds it: what the ghost and the
// watchers use.
std::optional<std::string> kept_run(const std::filesystem::path& list_file, int N);

}  // namespace scores
