// libFuzzer target for the settings file, vorky.conf: any bytes apply
// without a fault, each line that cannot be used told in one line naming
// the file and a line of it; and the window's write-back of a few keys into
// that text changes those keys, and no other line the file had.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/settings.h"

namespace {

std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t count = lines_of(text).size();

    app::Options options;
    std::ostringstream err;
    app::apply_settings(text, "vorky.conf", options, err);
    const std::string told = err.str();
    for (std::string_view said : lines_of(told)) {
        if (!said.starts_with("vorky: vorky.conf:")) __builtin_trap();
        said.remove_prefix(18);
        std::size_t line = 0, digits = 0;
        while (digits < said.size() && said[digits] >= '0' && said[digits] <= '9')
            line = line * 10 + static_cast<std::size_t>(said[digits++] - '0');
        if (digits == 0 || line < 1 || line > count || said.substr(digits, 2) != ": ") __builtin_trap();
        for (const char c : said)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    }

    // The write-back: the keys it sets read back as set, and every line of
    // another key (or none) is still there.
    const std::vector<std::pair<std::string, std::string>> values{
        {"fullscreen", "yes"}, {"scale", "3"}, {"ghost", "no"}};
    const std::string written = app::with_settings(text, values);
    app::Options again;
    std::ostringstream ignored;
    app::apply_settings(written, "vorky.conf", again, ignored);
    if (!again.fullscreen || again.scale != 3 || again.ghost || again.ghost_file) __builtin_trap();
    const std::vector<std::string_view> after = lines_of(written);
    std::size_t kept = 0;
    for (std::string_view line : lines_of(text)) {
        const bool one_of_ours = line.find("fullscreen") != std::string_view::npos ||
                                 line.find("scale") != std::string_view::npos ||
                                 line.find("ghost") != std::string_view::npos;
        if (one_of_ours) continue;
        while (kept < after.size() && after[kept] != line) ++kept;
        if (kept == after.size()) __builtin_trap();  // lost, or out of its order
        ++kept;
    }
    return 0;
}
