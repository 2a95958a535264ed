/*
 * Turns a compressed console font into glyphs that can be looked up by character. load_font holds
 * the whole unpacked file in one buffer: read_header reduces the two PSF layouts to one Header,
 * the glyphs are copied from the offset it gives, and read_table walks the character lists behind
 * them. The header's figures are checked against the buffer's size before glyphs or table are
 * touched, so the steps must keep this order.
 */
#include "tools/fontgen/psf.h"

#include <zlib.h>

#include <array>
#include <string_view>

#include "platform/cp437.h"

namespace fontgen {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes read_gzip(const std::filesystem::path& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw FontError("cannot open " + path.string());
    Bytes data;
    std::array<std::uint8_t, 1 << 16> buffer{};
    for (;;) {
        const int n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0) {
            gzclose(file);
            throw FontError("cannot read " + path.string());
        }
        if (n == 0) break;
        data.insert(data.end(), buffer.begin(), buffer.begin() + n);
    }
    gzclose(file);
    return data;
}

// The caller makes sure that four bytes remain at this position. Each byte is widened before its
// shift, since as a plain int a top byte of 0x80 or more would reach the sign bit.
std::uint32_t le32(const Bytes& d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// What a font's header says of the glyphs that follow it.
struct Header {
    bool psf2 = false;
    bool has_table = false;
    std::size_t count = 0;
    std::size_t glyph_bytes = 0;
    std::size_t offset = 0;  // where the glyphs begin
    int width = 0;
    int height = 0;
};

Header read_header(const Bytes& d, const std::string& where) {
    Header h;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const std::uint8_t mode = d[2];
        h.count = (mode & 0x01) ? 512 : 256;
        h.glyph_bytes = d[3];
        h.width = 8;
        // PSF1 stores no width or height: at 8 pixels a row takes one byte, so the glyph's byte
        // count is also its height.
        h.height = d[3];
        h.offset = 4;
        h.has_table = (mode & 0x06) != 0;
    } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
        h.psf2 = true;
        h.offset = le32(d, 8);
        h.has_table = (le32(d, 12) & 1) != 0;
        h.count = le32(d, 16);
        h.glyph_bytes = le32(d, 20);
        h.height = static_cast<int>(le32(d, 24));
        h.width = static_cast<int>(le32(d, 28));
    } else {
        throw FontError(where + " is not a PSF font");
    }
    return h;
}

// Walks the Unicode table after the glyphs, giving each single character
// listed for a glyph to add(character, glyph).
template <typename Add>
void read_table(const Bytes& d, const Header& h, const std::string& where, Add add) {
    // The table starts right behind the last glyph: 256 glyphs of 16 bytes after a 4-byte header
    // put it at 4100.
    std::size_t at = h.offset + h.count * h.glyph_bytes;
    std::size_t glyph = 0;
    bool in_sequence = false;
    while (glyph < h.count) {
        char32_t c = 0;
        bool end_of_glyph = false;
        bool sequence = false;
        if (h.psf2) {
            if (at >= d.size()) throw FontError(where + ": Unicode table cut short");
            const std::uint8_t b = d[at];
            // Neither 0xFF nor 0xFE occurs in UTF-8, so both marks can be tested before decoding.
            end_of_glyph = b == 0xFF;
            sequence = b == 0xFE;
            if (end_of_glyph || sequence) {
                ++at;
            } else {
                const std::string_view rest(reinterpret_cast<const char*>(d.data() + at), d.size() - at);
                at += platform::cp437::decode_utf8(rest, c);
            }
        } else {
            if (at + 2 > d.size()) throw FontError(where + ": Unicode table cut short");
            c = static_cast<char32_t>(d[at] | d[at + 1] << 8);
            at += 2;
            end_of_glyph = c == 0xFFFF;
            sequence = c == 0xFFFE;
        }
        if (end_of_glyph) {
            ++glyph;
            in_sequence = false;
        } else if (sequence) {
            in_sequence = true;
        } else if (!in_sequence) {
            add(c, glyph);
        }
    }
}

}  // namespace

Font load_font(const std::filesystem::path& path) {
    const Bytes d = read_gzip(path);
    const std::string where = path.string();
    Font font;
    font.name = path.filename().string();
    font.name.resize(font.name.size() - PSF_SUFFIX.size());

    const Header h = read_header(d, where);
    font.width = h.width;
    font.height = h.height;
    // This comes before the table check below, so a font of another width returns empty even when
    // it has no table.
    if (h.width != 8 || h.height <= 0 || h.glyph_bytes != static_cast<std::size_t>(h.height) || h.count == 0 ||
        h.count > 0x10000 || h.offset + h.count * h.glyph_bytes > d.size()) {
        // Not a font of one byte a row (or a broken one): no use here.
        return font;
    }
    for (std::size_t g = 0; g < h.count; ++g) {
        const auto begin = d.begin() + static_cast<std::ptrdiff_t>(h.offset + g * h.glyph_bytes);
        font.glyphs.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(h.glyph_bytes));
    }
    if (!h.has_table) throw FontError(where + " has no Unicode table");
    // emplace leaves an existing key alone, which is how the first glyph listed for a character
    // wins.
    read_table(d, h, where, [&](char32_t c, std::size_t glyph) { font.glyph_of.emplace(c, glyph); });

    // The reverse map shows when several code-page-437 characters share one glyph.
    for (int b = 0; b < 256; ++b) {
        const auto it = font.glyph_of.find(platform::cp437::to_unicode(static_cast<std::uint8_t>(b)));
        if (it != font.glyph_of.end()) font.cp437_users[it->second].push_back(it->first);
    }
    return font;
}

}  // namespace fontgen
