// libFuzzer target for the kept runs' loader: a list and a folder of files
// of any names and contents (the input: the list's bytes, a NUL, then one
// "NAME\tCONTENTS" a line) load without a fault, each entry given at most
// one file, one named for its entry; saving what was loaded and loading it
// again gives the same runs.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "scores/kept_runs.h"

namespace {

namespace fs = std::filesystem;

class MemorySource : public scores::ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    long read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, bytes_.size());
        bytes_.copy(buffer, n);
        bytes_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view bytes_;
};

// The name as the list shows it, which the runs' file names carry.
std::string shown(std::string_view name) {
    name = name.substr(0, scores::NAME_LENGTH);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return std::string(name);
}

// The folder the runs are written in, removed with them when the fuzzer ends.
struct Folder {
    fs::path path;
    Folder() {
        std::string templ = (fs::temp_directory_path() / "vorky-kept-runs-fuzz.XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) std::abort();
        path = templ;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder() {
    static const Folder made;
    return made.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = text.find('\0');
    scores::Lista list;
    MemorySource source(text.substr(0, nul));
    scores::read_list(list, source);
    text.remove_prefix(nul == std::string_view::npos ? text.size() : nul + 1);

    const fs::path list_file = folder() / "Lista.lst";
    const fs::path runs = scores::runs_folder(list_file);
    std::error_code error;
    fs::remove_all(runs, error);
    fs::create_directory(runs);
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t tab = line.find('\t');
        const std::string_view name = line.substr(0, tab);
        if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\0", 2)) != name.npos)
            continue;
        std::ofstream(runs / std::string(name), std::ios::binary)
            << (tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1));
    }

    const scores::KeptRuns loaded = scores::load_kept_runs(list, list_file);
    for (int I = list.LISTA + 1; I <= scores::LIST_SIZE; ++I)
        if (!loaded.recording[I].empty()) __builtin_trap();  // a run for no entry

    if (!scores::save_kept_runs(list, loaded, list_file)) __builtin_trap();
    const scores::KeptRuns again = scores::load_kept_runs(list, list_file);
    // Entries of one name and points may trade their runs (either drives
    // that entry); no run goes to another entry, none is lost.
    std::map<std::pair<std::string, int>, std::multiset<std::string>> before, after;
    for (int I = 1; I <= list.LISTA; ++I) {
        const std::pair<std::string, int> entry{shown(list.NIMI[I]), list.TULOS[I]};
        if (!loaded.recording[I].empty()) before[entry].insert(loaded.recording[I]);
        if (!again.recording[I].empty()) after[entry].insert(again.recording[I]);
    }
    if (before != after) __builtin_trap();
    return 0;
}
