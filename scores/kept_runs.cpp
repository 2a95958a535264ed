/*
 * Keeps one recording per list entry in its own file, and finds it again from the file's name
 * without opening it. Loading scans the folder, parses each name, pairs the files with the entries
 * and only then reads the paired ones. Saving goes the other way: it writes the runs held in
 * memory, lets entries without one claim a file already there, and removes the run files nobody
 * claimed. That order matters, since the removal relies on the set of wanted names being complete.
 */
#include "scores/kept_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace scores {
namespace {

constexpr std::string_view PREFIX = "run_";
constexpr std::string_view SUFFIX = ".txt";
// A kept run is a few kilobytes; a file far larger is no run of ours.
constexpr std::uintmax_t RUN_MAX_BYTES = 4u << 20;

// The name as the list shows it: its leading spaces are the file's
// right-alignment, not part of it.
std::string_view shown_name(std::string_view name) {
    // The list file pads names on the left, so a name just typed and the same name read back
    // differ in their spaces. Cutting and then stripping gives both the same text, and so the same
    // file name.
    name = name.substr(0, NAME_LENGTH);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return name;
}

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
    // Sixteen hex digits, padded with zeros, and the terminator. "Ab" with 120 points gives
    // run_120_4162_, the hash and .txt.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a(recording)));
    return std::string(PREFIX) + std::to_string(points) + "_" + hex(shown_name(name)) + "_" + hash +
           std::string(SUFFIX);
}

// What a file's name says of its run.
struct RunFile {
    std::filesystem::path path;
    std::int16_t points = 0;
    std::string name_hex;
    // Set once an entry has claimed the file, so two entries with the same name and points get
    // different files.
    bool used = false;
};

std::optional<RunFile> parse_file_name(const std::filesystem::path& path) {
    const std::string file_name = path.filename().string();
    std::string_view name = file_name;
    if (!name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) return std::nullopt;
    name.remove_prefix(PREFIX.size());
    name.remove_suffix(SUFFIX.size());
    // In "120_4162_HASH" a is 3 and b is 8, so the points are "120" and the name's hex is the four
    // characters between. The name may be empty, but both underscores must be there. The hash is
    // not compared with the contents.
    const std::size_t a = name.find('_');
    const std::size_t b = a == std::string_view::npos ? a : name.find('_', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    RunFile file{path, 0, std::string(name.substr(a + 1, b - a - 1))};
    // The number must fill the whole part before the first underscore and fit 16 bits; otherwise
    // the file is not taken for a run, and a save leaves it alone.
    const auto [end, error] = std::from_chars(name.data(), name.data() + a, file.points);
    if (error != std::errc{} || end != name.data() + a) return std::nullopt;
    return file;
}

std::vector<RunFile> run_files(const std::filesystem::path& folder) {
    std::vector<RunFile> files;
    std::error_code error;
    // With the error code a missing folder gives an empty result instead of an exception.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code type_error;
        if (!it->is_regular_file(type_error)) continue;
        if (auto file = parse_file_name(it->path())) files.push_back(std::move(*file));
    }
    // The same order whatever the directory's.
    std::sort(files.begin(), files.end(), [](const RunFile& a, const RunFile& b) { return a.path < b.path; });
    return files;
}

std::optional<std::string> read_run(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > RUN_MAX_BYTES) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened ends here. An empty file gives an empty text, which counts
    // as no run.
    if (!in && !in.eof()) return std::nullopt;
    return text.str();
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

// ".run_....txt.PID.tmp", a temporary file of a save whose process is gone.
bool is_stale_temp(std::string_view name) {
    if (!name.starts_with("." + std::string(PREFIX)) || !name.ends_with(".tmp")) return false;
    name.remove_suffix(4);
    const std::size_t dot = name.rfind('.');
    pid_t pid = 0;
    const auto [end, failed] = std::from_chars(name.data() + dot + 1, name.data() + name.size(), pid);
    if (failed != std::errc{} || end != name.data() + name.size() || pid <= 0) return false;
    // Signal 0 sends nothing and only asks whether the process exists. A process we may not signal
    // fails with EPERM instead of ESRCH, so its file is kept.
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Writes bytes into folder/name whole: a temporary file beside it, flushed,
// then renamed over it.
std::optional<std::string> write_whole(const std::filesystem::path& folder, const std::string& name,
                                       const std::string& bytes) {
    const std::filesystem::path temp = folder / ("." + name + "." + std::to_string(::getpid()) + ".tmp");
    const std::filesystem::path target = folder / name;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return "cannot create " + temp.string() + ": " + std::strerror(errno);
    std::size_t done = 0;
    // A write may take only part of the bytes or be interrupted by a signal, so it continues from
    // what is done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Saved at once, because fsync and close below may overwrite errno.
    const int write_error = errno;
    // The flush comes before the rename, so that after a crash the final name does not stand for
    // contents that never reached the disk.
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    const int sync_error = errno;
    // The close comes first in the condition so that it happens even after a failed write; the
    // rename is reached only when everything before it succeeded.
    if (::close(fd) != 0 || !written || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = done != bytes.size() ? write_error : !written ? sync_error : errno;
        ::unlink(temp.c_str());
        return "cannot write " + target.string() + ": " + std::strerror(e);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path runs_folder(const std::filesystem::path& list_file) {
    return list_file.parent_path() / (list_file.stem().string() + ".runs");
}

KeptRuns load_kept_runs(const Lista& list, const std::filesystem::path& list_file) {
    KeptRuns runs;
    std::vector<RunFile> files = run_files(runs_folder(list_file));
    const auto matched = match(list, files);
    // A run that cannot be read leaves its entry empty, and save_kept_runs then keeps the matching
    // file instead of deleting it.
    for (int I = 1; I <= LIST_SIZE; ++I)
        if (matched[I] != nullptr)
            if (auto text = read_run(matched[I]->path)) runs.recording[I] = std::move(*text);
    return runs;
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
    const std::filesystem::path folder = runs_folder(list_file);
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    std::set<std::string> wanted;
    for (int I = 1; I <= count; ++I)
        if (!runs.recording[I].empty()) wanted.insert(file_name(list.NIMI[I], list.TULOS[I], runs.recording[I]));
    std::error_code error;
    if (wanted.empty() && !std::filesystem::exists(folder, error)) return SaveResult{true, {}};
    auto fail = [&](const std::string& what) {
        return SaveResult{false, "saved the list, but could not keep its runs: " + what};
    };
    std::filesystem::create_directories(folder, error);
    if (error) return fail("cannot make " + folder.string() + ": " + error.message());
    for (int I = 1; I <= count; ++I) {
        if (runs.recording[I].empty()) continue;
        const std::string name = file_name(list.NIMI[I], list.TULOS[I], runs.recording[I]);
        // The name holds the contents' hash: a file of that name is this run.
        if (std::filesystem::exists(folder / name, error)) continue;
        // Giving up here comes before any removal, so a failed write costs no run already in the
        // folder.
        if (auto problem = write_whole(folder, name, runs.recording[I])) return fail(*problem);
    }
    // An entry whose run this program does not hold (one another program
    // saved into the list, or one that could not be read) keeps the file
    // that matches it.
    std::vector<RunFile> files = run_files(folder);
    // Files of the runs held here count as taken, or an entry of the same name without a run could
    // claim one of them.
    for (RunFile& file : files) file.used = wanted.contains(file.path.filename().string());
    std::array<bool, LIST_SIZE + 1> held{};
    for (int I = 1; I <= count; ++I) held[I] = !runs.recording[I].empty();
    for (const RunFile* file : match(list, files, held))
        if (file != nullptr) wanted.insert(file->path.filename().string());
    // The runs of entries that are gone, and what a killed save left.
    std::vector<std::filesystem::path> gone;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Files that are neither runs by name nor stale temporaries are left alone.
        if ((parse_file_name(it->path()) && !wanted.contains(name)) || is_stale_temp(name)) gone.push_back(it->path());
    }
    // Removed after the scan, since deleting during it could affect what the iterator still
    // returns.
    for (const auto& path : gone) std::filesystem::remove(path, error);
    // Flushes the new names and the removals to disk. A failure here does not change the result.
    const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd >= 0) {
        ::fsync(dir_fd);
        ::close(dir_fd);
    }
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
