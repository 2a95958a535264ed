#pragma once
// Reading a gzipped PSF1 or PSF2 console font of 8-pixel-wide glyphs, with
// its Unicode table, as Debian's console-setup-linux package ships them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fontgen {

// The ending of the package's font files.
constexpr std::string_view PSF_SUFFIX = ".psf.gz";

struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Font {
    std::string name;  // file name without ".psf.gz"
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;             // one byte a row
    std::map<char32_t, std::size_t> glyph_of;                  // single characters only
    std::map<std::size_t, std::vector<char32_t>> cp437_users;  // glyph -> the code-page-437 characters it draws
};

// Sequences (a glyph for several combined characters) are skipped; the first
// glyph listed for a character is its glyph. A font that is not one byte a
// row comes back with no glyphs; a file that is no PSF font, or has no
// Unicode table, throws FontError.
Font load_font(const std::filesystem::path& path);

}  // namespace fontgen
