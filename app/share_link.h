#pragma once
// A recording carried whole in a link's fragment, "#run=...": the file
// deflated (the zlib format, as the browser's CompressionStream("deflate")
// writes it) and written in base64url without padding. No server is
// involved: the page reads the fragment itself.

#include <optional>
#include <string>
#include <string_view>

namespace app {

// "#run=..." for the recording's bytes; empty when zlib cannot be loaded.
std::string share_fragment(std::string_view recording);

// Whether the text is a link or a fragment that carries a run: it holds "#run=".
bool is_share_link(std::string_view text);

// The recording a link or fragment carries, or the one line that says why
// it cannot be read (not base64url, damaged, larger than max_bytes).
struct Unpacked {
    std::optional<std::string> recording;
    std::string problem;
};
Unpacked unpack_share_link(std::string_view link, std::size_t max_bytes);

}  // namespace app
