#include "scores/kept_runs.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/text_out.h"

namespace scores {
namespace {

constexpr std::string_view PREFIX = "run_";
constexpr std::string_view SUFFIX = ".txt";

// Hex keeps slashes and underscores out of the file name, so the underscore can separate its
// parts: "Ab" gives "4162". The casts matter where char is signed, as a byte above 127 would index
// before DIGITS.
std::string hex(std::string_view bytes) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        text += DIGITS[static_cast<unsigned char>(c) >> 4];
        text += DIGITS[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

// The 64-bit FNV-1a hash, which relies on unsigned overflow wrapping. Changing it would give runs
// already on disk new names, so the next save would write them again.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

std::string file_name(std::string_view name, std::int16_t points, std::string_view recording) {
    return std::string(PREFIX) + std::to_string(points) + "_" + hex(shown_name(name)) + "_" +
           platform::hex_digits(fnv1a(recording), 16) + std::string(SUFFIX);
}

// What a file's name says of its run.
struct RunFile {
    std::string name;
    std::int16_t points = 0;
    std::string name_hex;
    bool used = false;
    bool unusable = false;  // empty or unreadable: no run
};

std::optional<RunFile> parse_file_name(const std::string& file_name) {
    std::string_view name = file_name;
    if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) return std::nullopt;
    name.remove_prefix(PREFIX.size());
    name.remove_suffix(SUFFIX.size());
    const std::size_t a = name.find('_');
    const std::size_t b = a == std::string_view::npos ? a : name.find('_', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    RunFile file{file_name, 0, std::string(name.substr(a + 1, b - a - 1))};
    const auto [end, error] = std::from_chars(name.data(), name.data() + a, file.points);
    if (error != std::errc{} || end != name.data() + a) return std::nullopt;
    return file;
}

// The runs in the folder: its regular files of a run's naming, in the order
// of their names whatever the directory's. A link is no run of ours.
std::vector<RunFile> run_files(const platform::files::Folder& folder) {
    std::vector<RunFile> files;
    for (const std::string& name : folder.regular_files())
        if (auto file = parse_file_name(name)) files.push_back(std::move(*file));
    return files;
}

// The files of the entries' runs, matched by their names (as the header
// says), skipping the entries that already have one.
std::array<const RunFile*, LIST_SIZE + 1> match(const Lista& list, std::vector<RunFile>& files,
                                                const std::array<bool, LIST_SIZE + 1>& skip = {}) {
    // The pointers lead into `files`, so that vector must outlive the result and must not grow or
    // be sorted meanwhile. Index 0 stays null.
    std::array<const RunFile*, LIST_SIZE + 1> matched{};
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    // Exact matches go first for the whole list, so that a match by name alone cannot take another
    // entry's file. With "Ab" at 300 and at 200 points and files of 200 and 250, the second entry
    // gets its 200 and the first is then left the 250.
    for (bool by_points : {true, false}) {
        for (int I = 1; I <= count; ++I) {
            if (matched[I] != nullptr || skip[I]) continue;
            const std::string name = hex(shown_name(list.NIMI[I]));
            for (RunFile& file : files) {
                if (file.used || file.name_hex != name || (by_points && file.points != list.TULOS[I])) continue;
                file.used = true;
                matched[I] = &file;
                break;
            }
        }
    }
    return matched;
}

// A temporary file of a run's save whose process is gone: ".run_....txt.PID.SERIAL.tmp",
// or ".run_....txt.PID.tmp" as older versions named them.
bool is_stale_temp(std::string_view name) {
    if (const auto temp = platform::files::temp_name_of(name))
        return temp->file.starts_with(PREFIX) && platform::files::maker_gone(temp->pid);
    if (!name.starts_with("." + std::string(PREFIX)) || !name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    pid_t pid = 0;
    const auto [end, failed] = std::from_chars(name.data() + dot + 1, name.data() + name.size(), pid);
    return failed == std::errc{} && end == name.data() + name.size() && platform::files::maker_gone(pid);
}

// Whether the file holds one of the runs this program holds: one it read
// under another name (its entry's points edited by hand), now written under
// its own. It is that run, not a run for another entry of its name.
bool holds_a_held_run(const platform::files::Folder& folder, const RunFile& file, const KeptRuns& runs) {
    const auto text = platform::files::read_whole(folder, file.name, platform::files::Kind::KeptRun);
    const auto first = runs.recording.begin() + 1;
    // An empty file holds no run, whatever the entries without one hold.
    return text.bytes && !text.bytes->empty() &&
           std::find(first, runs.recording.end(), *text.bytes) != runs.recording.end();
}

}  // namespace

std::filesystem::path runs_folder(const std::filesystem::path& list_file) {
    return list_file.parent_path() / (list_file.stem().string() + ".runs");
}

KeptRuns load_kept_runs(const Lista& list, const std::filesystem::path& list_file) {
    const platform::files::Folder folder(runs_folder(list_file), false);
    std::vector<RunFile> files = run_files(folder);
    // A file that is empty or cannot be read is no run: the entries are
    // matched again without it, so that its entry finds its run elsewhere.
    for (;;) {
        for (RunFile& file : files) file.used = file.unusable;
        const auto matched = match(list, files);
        KeptRuns runs;
        bool all_read = true;
        for (int I = 1; I <= LIST_SIZE; ++I) {
            if (matched[I] == nullptr) continue;
            auto text = platform::files::read_whole(folder, matched[I]->name, platform::files::Kind::KeptRun);
            if (text.bytes && !text.bytes->empty()) {
                runs.recording[I] = std::move(*text.bytes);
            } else {
                files[static_cast<std::size_t>(matched[I] - files.data())].unusable = true;
                all_read = false;
            }
        }
        if (all_read) return runs;
    }
}

void keep_run(KeptRuns& runs, int I, std::string recording) {
    if (I < 1 || I > LIST_SIZE) return;
    // From the bottom up, so that each run is moved before its place is overwritten. For I = 9 the
    // ninth goes to ten and the new run to nine; for I = 10 nothing moves and the tenth is
    // replaced.
    for (int J = LIST_SIZE - 1; J >= I; --J) runs.recording[J + 1] = std::move(runs.recording[J]);
    runs.recording[I] = std::move(recording);
}

SaveResult save_kept_runs(const Lista& list, const KeptRuns& runs, const std::filesystem::path& list_file) {
    const std::filesystem::path path = runs_folder(list_file);
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    // Two entries of one name and points may hold the same run (the same
    // drive made twice): each keeps a file of its own, the second numbered.
    std::array<std::string, LIST_SIZE + 1> names;
    std::set<std::string> wanted;
    for (int I = 1; I <= count; ++I) {
        if (runs.recording[I].empty()) continue;
        const std::string name = file_name(list.NIMI[I], list.TULOS[I], runs.recording[I]);
        names[I] = name;
        for (int copy = 2; wanted.contains(names[I]); ++copy)
            names[I] = name.substr(0, name.size() - SUFFIX.size()) + "-" + std::to_string(copy) + std::string(SUFFIX);
        wanted.insert(names[I]);
    }
    auto fail = [&](const std::string& what) {
        return SaveResult{false, "saved the list, but could not keep its runs: " + what};
    };
    if (!wanted.empty() && ::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return fail("cannot make " + path.string() + ": " + std::strerror(errno));
    // The folder is never reached through a link, and everything below is
    // done in it, held open.
    const platform::files::Folder folder(path, false);
    if (!folder.is_open()) {
        if (wanted.empty() && folder.missing()) return SaveResult{true, {}};
        return fail("cannot use " + path.string() + ": " + folder.problem());
    }
    for (int I = 1; I <= count; ++I) {
        if (runs.recording[I].empty()) continue;
        const std::string& name = names[I];
        // The name holds the contents' hash, but a name is no proof: a file
        // of that name is kept only when it holds this run (replace sees to it).
        const auto replaced = platform::files::replace(folder, name, runs.recording[I], platform::files::Kind::KeptRun);
        if (!replaced) return fail("cannot write " + (path / name).string() + ": " + replaced.problem);
    }
    // An entry whose run this program does not hold (one another program
    // saved into the list, or one that could not be read) keeps the file
    // that matches it.
    std::vector<RunFile> files = run_files(folder);
    std::array<bool, LIST_SIZE + 1> held{};
    for (int I = 1; I <= count; ++I) held[I] = !runs.recording[I].empty();
    for (RunFile& file : files) file.used = wanted.contains(file.name) || holds_a_held_run(folder, file, runs);
    for (const RunFile* file : match(list, files, held))
        if (file != nullptr) wanted.insert(file->name);
    // The runs of entries that are gone, links in a run's name, and what a
    // killed save left.
    for (const std::string& name : folder.names())
        if ((parse_file_name(name) && !wanted.contains(name)) || is_stale_temp(name)) folder.remove(name);
    folder.flush();
    return SaveResult{true, {}};
}

std::optional<std::string> kept_run(const std::filesystem::path& list_file, int N) {
    Lista list;
    load_list(list, list_file);
    // load_list empties the list first, so with no list file every N is turned away here.
    if (N < 1 || N > list.LISTA) return std::nullopt;
    KeptRuns runs = load_kept_runs(list, list_file);
    if (runs.recording[N].empty()) return std::nullopt;
    return runs.recording[N];
}

}  // namespace scores
