#pragma once
// The files that outlive the page: the list, the runs kept with it and the
// practice's bests. The program reads and writes them as files (in
// Emscripten's memory); the page keeps their bytes in the browser's storage
// between visits (storage.js), and its tabs take turns at the list's save.

#include <string>

namespace platform::web {

// The stored files as the browser holds them now, into the program's files
// (the runs' folder exactly as stored): at start, and at each save.
void restore_stored();

// The practice's bests the program drove, into the browser's storage, as it
// ends.
void persist_practice();

// What storing the program's files came to.
struct Stored {
    bool list = true;  // the list was stored; else the page offers it as a download
    bool runs = true;  // every run was; a run that was not is gone from the program's files too
};

// A save as one step across the page's tabs: from construction, which waits
// for the page's lock (the Web Locks API) and then restores the stored
// files, to store(), which puts what the save wrote into the browser's
// storage; the lock is let go at destruction. A tab that is closing cannot
// wait, and saves without the lock.
class StoredSave {
public:
    StoredSave();
    ~StoredSave();
    StoredSave(const StoredSave&) = delete;
    StoredSave& operator=(const StoredSave&) = delete;

    // Another tab held the lock past the page's patience: the save went on without it.
    bool waited_too_long() const { return waited_too_long_; }
    Stored store();

private:
    bool waited_too_long_ = false;
};

// The line on the page below the canvas.
void say_on_page(const std::string& text);

}  // namespace platform::web
