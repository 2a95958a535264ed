/*
 * Passes the list and its runs to the page's VorkyRuns script through EM_JS functions, which
 * receive C++ strings as addresses in the program's memory. A list goes over as one begin, then
 * its entries in order, then one end with the run just driven.
 */
#include "platform/web/runs_page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, vorky_runs_begin, (const char* list, int size), { VorkyRuns.begin(list, size); });
EM_JS(void, vorky_runs_entry, (const char* name, int points, const char* run, const char* verdict), {
    VorkyRuns.entry(UTF8ToString(name), points, UTF8ToString(run), UTF8ToString(verdict));
});
EM_JS(void, vorky_runs_end, (const char* run), { VorkyRuns.end(UTF8ToString(run)); });
EM_JS(void, vorky_runs_replaying, (const char* name, int points), { VorkyRuns.replaying(UTF8ToString(name).trim(), points); });
// clang-format on

namespace platform::web {

void tell_page_list(const std::string& list_bytes, const std::vector<PageEntry>& entries, const std::string& run) {
    // The length goes along so that a zero byte does not end the list early.
    vorky_runs_begin(list_bytes.data(), static_cast<int>(list_bytes.size()));
    for (const PageEntry& entry : entries)
        vorky_runs_entry(entry.name.c_str(), entry.points, entry.run.c_str(), entry.verdict.c_str());
    vorky_runs_end(run.c_str());
}

void page_is_replaying(const std::string& name, int points) { vorky_runs_replaying(name.c_str(), points); }

}  // namespace platform::web
