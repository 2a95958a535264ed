/*
 * Saves the list and its recordings together, so that a run stays with its entry even when another
 * program's entries are merged in. The constructor loads the runs, and save gives save_merging a
 * callback that regroups and writes them. The list that was written then becomes the base of the
 * next save.
 */
#include "scores/list_keeper.h"

#include <utility>

#include "scores/lista_merge.h"

namespace scores {

ListKeeper::ListKeeper(std::filesystem::path file, bool saves, bool unreadable, const Lista& loaded)
    : file_(std::move(file)), saves_(saves), unreadable_(unreadable), as_saved_(loaded) {
    if (saves_ && !unreadable_) runs_ = load_kept_runs(loaded, file_);
}

SaveOutcome ListKeeper::save(Lista& list) {
    if (!saves_) return {};
    if (unreadable_)
        return {true, "could not save " + file_.string() + ": it could not be read at start, so it was left as it was"};
    // The runs go with their entries, and are written under the same lock:
    // another program's runs stay with its entries in a merged list.
    const auto save_runs = [&](const MergedSave& save) {
        const KeptRuns theirs = save.merged ? load_kept_runs(save.on_disk, file_) : KeptRuns{};
        // Built apart because runs_ is still being read: our entry that moved from 3 to 5 takes
        // runs_.recording[3] into kept.recording[5].
        KeptRuns kept;
        for (int i = 1; i <= save.written.list.LISTA; ++i) {
            const EntryOrigin& from = save.written.origin[i];
            kept.recording[i] = (from.source == EntryOrigin::Ours ? runs_ : theirs).recording[from.position];
        }
        runs_ = kept;
        return save_kept_runs(save.written.list, kept, file_);
    };
    const MergedSave saved = save_merging(as_saved_, list, file_, save_runs);
    if (saved.result) {
        list = saved.written.list;
        as_saved_ = list;
    }
    return {!saved.result, saved.result.problem};
}

}  // namespace scores
