#include "platform/shared/quote.h"

#include "platform/cp437.h"
#include "platform/text_out.h"

namespace platform {

std::string escaped(std::string_view text, std::size_t max_chars) {
    std::string out;
    auto hex = [&](std::string_view bytes) {
        for (const char b : bytes) out += "\\x" + hex_digits(static_cast<unsigned char>(b), 2);
    };
    // A character escaped byte by byte shows up to eight, so the cut also
    // comes once the text shown is four times the characters allowed.
    std::size_t chars = 0;
    while (!text.empty()) {
        if (chars++ == max_chars || out.size() >= 4 * max_chars) {
            out += "...";
            break;
        }
        char32_t c = 0;
        const std::size_t used = cp437::decode_utf8(text, c);
        const std::string_view bytes = text.substr(0, used);
        text.remove_prefix(used);
        const bool invalid = used == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80;
        if (invalid || c < 0x20 || (c >= 0x7F && c < 0xA0)) hex(bytes);
        else out += bytes;
    }
    return out;
}

std::string quoted(std::string_view text, std::size_t max_chars) { return "'" + escaped(text, max_chars) + "'"; }

}  // namespace platform
