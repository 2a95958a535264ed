#pragma once
// Code page 437 and Unicode: the byte each character of the DOS screen is,
// and UTF-8 for everything outside the program.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The character a byte shows on a PC screen (0x01 is a smiling face, 0x84 is ä).
char32_t to_unicode(std::uint8_t byte);
// The byte of a character, or nothing when code page 437 lacks it.
std::optional<std::uint8_t> from_unicode(char32_t c);

// Bytes to UTF-8 (each byte as the character it shows, 0 as a space).
std::string to_utf8(std::string_view bytes);
// Decodes one UTF-8 character from the front of text; returns the number of
// bytes used (0 when text is empty; 1 with U+FFFD for a malformed sequence).
std::size_t decode_utf8(std::string_view text, char32_t& out);
// Appends the UTF-8 of c to out.
void append_utf8(std::string& out, char32_t c);

}  // namespace platform::cp437
