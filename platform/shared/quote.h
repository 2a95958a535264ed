#pragma once
// Text from outside (an input file, a file name) made safe to repeat in a
// one-line message on a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// text with control bytes (NUL, C0, DEL, C1) and invalid UTF-8 written as
// \xHH, and cut after max_chars characters with "..." when longer (or once
// the escapes make it four times that long).
std::string escaped(std::string_view text, std::size_t max_chars = 60);

// The same in single quotes, for quoting a fragment in a message.
std::string quoted(std::string_view text, std::size_t max_chars = 60);

}  // namespace platform
