#pragma once
// The page's part in the kept runs: the list and its runs shown beside the
// picture (with a button that plays each run), the last run offered as a
// link, and a run that came in the page's address (#run=...) or was dropped
// onto the page. (storage.h keeps the runs in the browser's storage.)

#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// One entry as the page shows it: the name in UTF-8, the points, the run's
// recording (empty for none), and whether replaying the run drives that
// entry ("verified", "differs: the run drives 15", or "too long to check (...)").
struct PageEntry {
    std::string name;
    int points = 0;
    std::string run;
    std::string verdict;
};

// The list as it stands now: its file's bytes (for "Download Lista.lst") and
// its entries; run is the recording of the run just driven, empty at start.
void tell_page_list(const std::string& list_bytes, const std::vector<PageEntry>& entries, const std::string& run);

// The page is playing a run: its end offers the player a game of their own.
void page_is_replaying();

}  // namespace platform::web
