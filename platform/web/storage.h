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
// When the browser will not store them (storage disabled or full), the page
// says so and offers the bytes as a download at once; false then.
bool persist_file(const std::string& name);

}  // namespace platform::web
