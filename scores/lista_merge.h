#pragma once
// Two programs that play in one folder each load the list, and each saves it
// when it ends. The later save must not drop what the earlier one placed: it
// puts its own new entries into the list as it finds it on disk.

#include <array>
#include <chrono>
#include <functional>

#include "scores/lista_file.h"

namespace scores {

// Where an entry of a merged list came from, so that whatever goes with an
// entry can follow it.
struct EntryOrigin {
    enum Source { OnDisk, Ours } source = OnDisk;
    int position = 0;  // in that list
};

struct MergedList {
    Lista list;
    std::array<EntryOrigin, LIST_SIZE + 1> origin{};  // positions 1..list.LISTA
};

// The entries of `ours` that `loaded` does not hold (counted as a multiset,
// so an entry equal to an old one is found too), in ours' order from the top:
// the order in which the game placed them. Positions in ours.
std::array<int, LIST_SIZE + 1> new_entries(const Lista& loaded, const Lista& ours, int& count);

// `on_disk` with the new entries of `ours` (since `loaded`) placed into it by
// the list's own rule: before the first entry with fewer points, below every
// entry with as many (the older entry stays above); a tenth that is pushed
// off is lost, and an entry that does not reach the ten is not placed.
MergedList merge_lists(const Lista& loaded, const Lista& ours, const Lista& on_disk);

// The same entries in the same order.
bool same_entries(const Lista& a, const Lista& b);

}  // namespace scores

namespace scores {

// What became of a merging save.
struct MergedSave {
    SaveResult result;
    // The file had changed since `loaded`: this run's new entries were
    // placed into what it held.
    bool merged = false;
    MergedList written;  // the list the save wrote (or would have)
    Lista on_disk;       // what the file held when the save read it again
};

// What goes with the list and is saved under its lock once the list is: the
// kept runs. Its problem, if any, is the save's when the list's has none.
using AlsoSaved = std::function<SaveResult(const MergedSave&)>;

// The list save of a program that loaded (or last saved) `loaded` and now
// holds `ours`. Under an advisory lock beside the file (".NAME.lock", taken
// with flock, so that two programs saving at once take turns; one held by
// another program past lock_patience is said in the problem, and the save
// goes on without it rather than hang the quit), the file is
// read as it is now: when it holds what was loaded, or is gone (removed by
// hand: another program's save always leaves one), `ours` is written as
// save_list writes it; when another program has saved since, ours' new
// entries go into what is there (merge_lists). A file that cannot be read
// now is left alone.
MergedSave save_merging(const Lista& loaded, const Lista& ours, const std::filesystem::path& file = LIST_FILE,
                        const AlsoSaved& also = {}, const SaveStepHook& after_step = {},
                        std::chrono::milliseconds lock_patience = platform::files::LOCK_PATIENCE);

}  // namespace scores
