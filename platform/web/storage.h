#pragma once
// Files that outlive the page: the program reads and writes them as files
// (in Emscripten's memory), and the page keeps their bytes in the browser's
// own storage between visits.

#include <string>

namespace platform::web {

// Writes the stored bytes of the named file (in the current folder) to the
// file, when the browser holds any.
void restore_file(const std::string& name);
// Puts the file's bytes into the browser's storage, when the file exists.
void persist_file(const std::string& name);

}  // namespace platform::web
