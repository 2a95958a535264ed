#pragma once
// A recording carried whole in a link's fragment, "#run=...": the file
// deflated (the zlib format, as the browser's CompressionStream("deflate")
// writes it) and written in base64url without padding. No server is
// involved: the page reads the fragment itself.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace app {

// The most a link carries: a recording of a kept run's cap (a kept run is
// far less), and so a fragment of at most 6 MiB. What is more is refused
// before it is inflated, by the program and by the page.
constexpr std::size_t LINK_RUN_MAX_BYTES = platform::files::rule(platform::files::Kind::KeptRun).max_bytes;
constexpr std::size_t LINK_MAX_CHARS = LINK_RUN_MAX_BYTES / 2 * 3;

// "#run=..." for the recording's bytes; empty when zlib cannot be loaded.
std::string share_fragment(std::string_view recording);

// Whether the text is a link or a fragment that carries a run: it holds "#run=".
bool is_share_link(std::string_view text);

// The recording a link or fragment carries, or the one line that says why
// it cannot be read (longer than LINK_MAX_CHARS, not base64url, damaged,
// inflating to more than max_bytes: inflated as a stream, it stops there).
struct Unpacked {
    std::optional<std::string> recording;
    std::string problem;
};
Unpacked unpack_share_link(std::string_view link, std::size_t max_bytes = LINK_RUN_MAX_BYTES);

}  // namespace app
