#pragma once
// The options the page's address may carry: the rows of the options' table
// that let themselves into the page (app/options.h), and `record`, which in
// the page takes no file (the page offers the recording as a download). The
// page's "Start again" keeps these and drops the rest; it has the list from
// names.js, which the build writes from here (tools/page_names).

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The page's own `record`, as the address gives it.
inline constexpr std::string_view PAGE_RECORD = "--record";

// "mute", "volume", ..., "record": the names as the address has them.
std::vector<std::string_view> page_option_names();
// Whether the page's address may carry this argument of the table
// ("--mute", "--delay-unit=200"; not PAGE_RECORD, which is the page's).
bool in_page(std::string_view arg);
// The names for a message: "mute, volume, ... and record".
std::string page_options_said();

}  // namespace app
