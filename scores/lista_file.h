#pragma once
// The list of the ten best drivers and its file "Lista.lst": reading it,
// writing it, and replacing the file on disk. Nothing here touches the
// console, so the reader can be built and fuzzed on its own.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace scores {

constexpr int LIST_SIZE = 10;
constexpr std::size_t NAME_LENGTH = 15;
inline const char* const LIST_FILE = "Lista.lst";

struct Lista {
    // Positions 1 to 10; index 0 is unused. Positions above LISTA may hold
    // old values and are never shown or written.
    std::array<std::string, LIST_SIZE + 1> NIMI{};
    std::array<std::int16_t, LIST_SIZE + 1> TULOS{};
    std::int16_t LISTA = 0;
    std::string UUSI;
};

// A name as the list shows it: its first 15 bytes, without the leading
// spaces that right-align it in the file.
std::string_view shown_name(std::string_view name);

// Where the reader gets its bytes from: a file, or memory in tests and the
// fuzzer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer. Returns how many were read, 0 at the
    // end, or a negative number on a read error.
    virtual long read(char* buffer, std::size_t size) = 0;
};

// Reads the list from source: at most ten entries, each a name of up to 15
// bytes up to a CR or LF, its points after any bytes 0..32, and the rest of
// the line. The data ends at its end, at the first byte 26 or at a read
// error. Points that are not an optional sign and decimal digits, or lie
// outside -32768..32767, leave the entry with its name and 0 points and end
// the reading there. Reads only as far as the ten entries need. Returns false
// when a read error cut the data short.
bool read_list(Lista& list, ByteSource& source);

// The file's contents for the list: per entry the name right-aligned in 15
// columns, the points in decimal, CR LF.
std::string format_list(const Lista& list);

// What the load found in the file's place.
struct LoadResult {
    // Something is there that could not be read whole (no permission, not a
    // regular file, a read error): the list starts with what was read, and
    // the save must leave the file alone, or its entries would be lost.
    bool unreadable = false;
    std::string problem;  // one line saying so, when unreadable
};

// The list load. No file gives the empty list; so does one that cannot be
// opened, is not a regular file, or holds more than platform/files.h's cap
// before its ten entries end, and that is unreadable.
LoadResult load_list(Lista& list, const std::filesystem::path& file = LIST_FILE);

// What became of a save.
struct SaveResult {
    bool saved = false;
    // One line saying what went wrong: why it was not saved, or, when it was,
    // that its folder could not be flushed.
    std::string problem;
    explicit operator bool() const { return saved; }
};

// The list save. The new contents go to a temporary file next to the old one
// (next to the target of a symbolic link), which then replaces it, so the old
// file stays whole whatever fails on the way (platform/files.h). A file we
// may not write is left alone. Temporary files that earlier saves, killed on
// the way, left behind are removed. A file that already holds exactly the
// list's bytes is kept as it is. Not saved when the file could not be
// replaced; saved, with a problem, when it was replaced but its directory
// could not be flushed.
SaveResult save_list(const Lista& list, const std::filesystem::path& file = LIST_FILE);

// The steps of a save, for tests that make one fail in the middle: called
// after each step, a non-zero errno value stops the save there, as a
// failure of the next step with that error would.
using SaveStep = platform::files::Step;
using SaveStepHook = platform::files::StepHook;
SaveResult save_list(const Lista& list, const std::filesystem::path& file, const SaveStepHook& after_step);

}  // namespace scores
