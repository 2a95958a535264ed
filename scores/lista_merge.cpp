/*
 * Saves a best-driver list without losing entries that another save put into the file since it was
 * loaded. The saver takes a lock, reads the file again and compares it with the list as loaded; if
 * they differ, the entries new in this run are picked out and placed into what the file holds.
 * Each position's origin travels with its entry, so the follow-up callback can tell where it came
 * from.
 */
#include "scores/lista_merge.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace scores {

// Each loaded entry can account for one of ours only. With one A/50 loaded and two A/50 in ours,
// the upper one matches and the lower is reported as new. Slots of the result past count stay 0.
std::array<int, LIST_SIZE + 1> new_entries(const Lista& loaded, const Lista& ours, int& count) {
    std::array<int, LIST_SIZE + 1> found{};
    std::array<bool, LIST_SIZE + 1> matched{};
    const int old_count = std::clamp<int>(loaded.LISTA, 0, LIST_SIZE);
    count = 0;
    for (int i = 1; i <= std::clamp<int>(ours.LISTA, 0, LIST_SIZE); ++i) {
        bool old = false;
        for (int j = 1; j <= old_count && !old; ++j) {
            if (!matched[j] && loaded.NIMI[j] == ours.NIMI[i] && loaded.TULOS[j] == ours.TULOS[i]) {
                matched[j] = true;
                old = true;
            }
        }
        if (!old) found[++count] = i;
    }
    return found;
}

MergedList merge_lists(const Lista& loaded, const Lista& ours, const Lista& on_disk) {
    MergedList merged;
    merged.list = on_disk;
    merged.list.LISTA = std::clamp<std::int16_t>(on_disk.LISTA, 0, LIST_SIZE);
    for (int i = 1; i <= merged.list.LISTA; ++i) merged.origin[i] = {EntryOrigin::OnDisk, i};

    int count = 0;
    const auto added = new_entries(loaded, ours, count);
    Lista& list = merged.list;
    for (int k = 1; k <= count; ++k) {
        const int from = added[k];
        // Passes entries with equal or more points: 40 against 50, 40, 30 stops at 3. New entries
        // that tie therefore keep their order too.
        int I = 1;
        while (I <= LIST_SIZE && I <= list.LISTA && ours.TULOS[from] <= list.TULOS[I]) ++I;
        if (I == LIST_SIZE + 1) continue;
        // Runs from the bottom up so that no entry is overwritten before it is copied; position 10
        // drops out.
        for (int J = LIST_SIZE - 1; J >= I; --J) {
            list.NIMI[J + 1] = list.NIMI[J];
            list.TULOS[J + 1] = list.TULOS[J];
            merged.origin[J + 1] = merged.origin[J];
        }
        list.NIMI[I] = ours.NIMI[from];
        list.TULOS[I] = ours.TULOS[from];
        merged.origin[I] = {EntryOrigin::Ours, from};
        if (list.LISTA < LIST_SIZE) ++list.LISTA;
    }
    return merged;
}

// Compares only positions in use, since those above LISTA may hold old values.
bool same_entries(const Lista& a, const Lista& b) {
    const int n = std::clamp<int>(a.LISTA, 0, LIST_SIZE);
    if (n != std::clamp<int>(b.LISTA, 0, LIST_SIZE)) return false;
    for (int i = 1; i <= n; ++i)
        if (a.NIMI[i] != b.NIMI[i] || a.TULOS[i] != b.TULOS[i]) return false;
    return true;
}

namespace {

MergedList as_written(const Lista& ours) {
    MergedList all;
    all.list = ours;
    for (int i = 1; i <= std::clamp<int>(ours.LISTA, 0, LIST_SIZE); ++i) all.origin[i] = {EntryOrigin::Ours, i};
    return all;
}

}  // namespace

MergedSave save_merging(const Lista& loaded, const Lista& ours, const std::filesystem::path& file,
                        const AlsoSaved& also, const SaveStepHook& after_step,
                        std::chrono::milliseconds lock_patience) {
    MergedSave save;
    const std::filesystem::path target = platform::files::link_target(file);
    // Held until return, so the read, the merge, the write and the callback all happen under it.
    const platform::files::Lock lock(target.parent_path(), "." + target.filename().string() + ".lock", lock_patience);
    Lista now;
    const LoadResult found = load_list(now, file);
    if (found.unreadable) {
        save.written = as_written(ours);
        save.result = {false, "could not save " + file.string() + ": it cannot be read now, so it was left as it was"};
        return save;
    }
    // Another program's save always leaves a file in place (it renames its
    // new one over the old); a list removed by hand is written anew whole.
    struct stat st {};
    // A missing file loads as an empty list, which would otherwise pass for a changed one, and the
    // merge would write just the new entries.
    const bool missing = ::stat(file.c_str(), &st) != 0 && errno == ENOENT;
    if (missing || same_entries(now, loaded)) {
        save.written = as_written(ours);
    } else {
        save.merged = true;
        save.written = merge_lists(loaded, ours, now);
    }
    save.on_disk = now;
    save.result = save_list(save.written.list, file, after_step);
    // Runs only once the list is saved; a failure here adds its problem but leaves the result
    // saved.
    if (save.result && also) {
        const SaveResult more = also(save);
        if (save.result.problem.empty()) save.result.problem = more.problem;
    }
    // Saved without the lock: said first, as the likeliest to matter.
    if (save.result && !lock.problem().empty()) {
        const std::string also_said = save.result.problem.empty() ? "" : "; " + save.result.problem;
        const std::string lock_said =
            lock.held() ? lock.problem() : "saved " + file.string() + " without its lock: " + lock.problem();
        save.result.problem = lock_said + also_said;
    }
    return save;
}

}  // namespace scores
