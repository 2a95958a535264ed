// vorky_fontgen <fontdir> <output.cpp>
//
// Builds the program's two fonts, 8x16 for the text console and 8x8 for the
// graphics text, from the PSF console fonts of Debian's console-setup-linux
// package. For each code-page-437 byte it looks up, in each font's Unicode
// table, the character the byte shows, and writes the glyphs out as C++.
//
// The search for a character, in order:
//   1. the primary font, then the fallback fonts, then every other font of the
//      same size in the folder (by file name), taking the character itself or
//      one of its equivalents (below);
//   2. for the 8x8 font only: the 8x16 glyph, reduced to 8x8.
// A glyph that a font also gives to another code-page-437 character is an
// approximation (Uni2-VGA16 draws ╡ with the glyph of ┤) and is passed over.
// Byte 0 and the space are blank. Anything not found ends the run with a
// message and exit code 1, and no output file is left behind. The output
// depends only on the fonts, so two runs give the same file.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "tools/fontgen/psf.h"

namespace fs = std::filesystem;

using fontgen::Font;
using fontgen::FontError;
using fontgen::load_font;

namespace {

// FullGreek-VGA16 and FullGreek-VGA8 hold the most of code page 437 in the
// VGA's own design, the box drawing whole (the Uni2 fonts draw double lines
// as single ones). They lack å, Å, ì and ò, which come from the fallbacks,
// and have ► and ◄ only as their equivalents ▶ and ◀. No 8x8 font of the
// package has ₧, ⌐, ∞, ∩ or ≡; those are reduced from the 8x16 glyphs.
constexpr std::string_view kPrimary16 = "FullGreek-VGA16";
constexpr std::string_view kPrimary8 = "FullGreek-VGA8";
constexpr std::array<std::string_view, 3> kFallbacks16 = {"Uni2-VGA16", "Lat15-VGA16", "Uni1-VGA16"};
constexpr std::array<std::string_view, 3> kFallbacks8 = {"Uni2-VGA8", "Lat15-VGA8", "Uni1-VGA8"};
constexpr std::string_view kSuffix = fontgen::PSF_SUFFIX;

// Characters drawn with the same picture under another code point.
struct Equivalent {
    char32_t c;
    char32_t same;
};
constexpr std::array<Equivalent, 2> kEquivalents = {{
    {0x25BA, 0x25B6},  // ► black right-pointing pointer, ▶ triangle
    {0x25C4, 0x25C0},  // ◄ black left-pointing pointer, ◀ triangle
}};

// The VGA8 fonts of the package give most of code page 437's Greek letters
// the pictures of other characters (Σ is drawn as ╙, δ as Σ, π as ≡), so
// these are never taken from an 8x8 font; their 8x16 glyphs are reduced.
constexpr std::array<char32_t, 12> kWrongIn8x8 = {
    0x03B1,  // α
    0x0393,  // Γ
    0x03C0,  // π
    0x03A3,  // Σ
    0x03C3,  // σ
    0x03C4,  // τ
    0x03A6,  // Φ
    0x0398,  // Θ
    0x03A9,  // Ω
    0x03B4,  // δ
    0x03C6,  // φ
    0x03B5,  // ε
};

bool blank(const std::vector<std::uint8_t>& glyph) {
    return std::all_of(glyph.begin(), glyph.end(), [](std::uint8_t row) { return row == 0; });
}

// The glyph of c in font, unless the font lacks it or draws another
// code-page-437 character with the same glyph. A blank glyph may be shared
// (the space and the no-break space).
const std::vector<std::uint8_t>* own_glyph(const Font& font, char32_t c) {
    const auto it = font.glyph_of.find(c);
    if (it == font.glyph_of.end()) return nullptr;
    const auto& glyph = font.glyphs[it->second];
    const auto users = font.cp437_users.find(it->second);
    if (users != font.cp437_users.end() && !blank(glyph) &&
        std::any_of(users->second.begin(), users->second.end(), [c](char32_t u) { return u != c; })) {
        return nullptr;
    }
    return &glyph;
}

std::vector<char32_t> with_equivalents(char32_t c) {
    std::vector<char32_t> all{c};
    for (const auto& e : kEquivalents) {
        if (e.c == c) all.push_back(e.same);
    }
    return all;
}

// The fonts of one size in the order they are searched.
class FontSet {
public:
    FontSet(fs::path dir, int height, std::string_view primary, std::span<const std::string_view> fallbacks)
        : dir_(std::move(dir)), height_(height) {
        const fs::path path = dir_ / (std::string(primary) + std::string(kSuffix));
        if (!fs::exists(path)) {
            throw FontError("the console font " + path.string() +
                            " is missing (install the package console-setup-linux)");
        }
        add(load_font(path));
        if (fonts_.empty()) throw FontError(path.string() + " is not an 8x" + std::to_string(height));
        for (const auto name : fallbacks) {
            const fs::path fallback = dir_ / (std::string(name) + std::string(kSuffix));
            if (fs::exists(fallback)) add(load_font(fallback));
        }
    }

    struct Found {
        const std::vector<std::uint8_t>* glyph;
        const Font* font;
        char32_t as;
    };

    std::optional<Found> find(char32_t c) {
        if (auto found = search(c)) return found;
        load_the_rest();
        return search(c);
    }

private:
    std::optional<Found> search(char32_t c) const {
        const auto candidates = with_equivalents(c);
        for (const auto& font : fonts_) {
            for (const char32_t as : candidates) {
                if (const auto* glyph = own_glyph(*font, as)) return Found{glyph, font.get(), as};
            }
        }
        return std::nullopt;
    }

    void add(Font font) {
        if (font.height != height_ || font.glyphs.empty()) return;
        names_.insert(font.name);
        fonts_.push_back(std::make_unique<Font>(std::move(font)));
    }

    // Every other font of the folder, in order of file name. Fonts that
    // cannot be read are no loss here.
    void load_the_rest() {
        if (all_loaded_) return;
        all_loaded_ = true;
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > kSuffix.size() && name.ends_with(kSuffix)) paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        for (const auto& path : paths) {
            std::string name = path.filename().string();
            name.resize(name.size() - kSuffix.size());
            if (names_.contains(name)) continue;
            try {
                add(load_font(path));
            } catch (const FontError&) {
            }
        }
    }

    fs::path dir_;
    int height_;
    std::vector<std::unique_ptr<Font>> fonts_;
    std::set<std::string> names_;
    bool all_loaded_ = false;
};

// Reduces an 8x16 VGA glyph to 8x8. The VGA 8x16 capitals stand on rows
// 2 to 11 and the 8x8 ones on rows 0 to 6, so the inked rows shrink to 7/10 of
// their height by merging (OR) the pair of neighbouring rows that differ
// least, again and again, and the result starts at 7/10 of the distance from
// row 2.
std::array<std::uint8_t, 8> reduce_to_8x8(const std::vector<std::uint8_t>& glyph) {
    std::array<std::uint8_t, 8> out{};
    const auto first = std::find_if(glyph.begin(), glyph.end(), [](std::uint8_t r) { return r != 0; });
    if (first == glyph.end()) return out;
    const auto last = std::find_if(glyph.rbegin(), glyph.rend(), [](std::uint8_t r) { return r != 0; });
    std::vector<std::uint8_t> rows(first, last.base());
    const int top = static_cast<int>(first - glyph.begin());

    const int height = std::clamp((static_cast<int>(rows.size()) * 7 + 5) / 10, 1, 8);
    const auto difference = [&rows](std::size_t i) {
        return std::popcount(static_cast<std::uint8_t>(rows[i] ^ rows[i + 1]));
    };
    while (static_cast<int>(rows.size()) > height) {
        std::size_t best = 0;
        for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
            if (difference(i) < difference(best)) best = i;
        }
        rows[best] |= rows[best + 1];
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
    const int y = std::clamp(((top - 2) * 7 + 5) / 10, 0, 8 - height);
    std::copy(rows.begin(), rows.end(), out.begin() + y);
    return out;
}

struct Entry {
    std::vector<std::uint8_t> rows;
    std::string source;
};

std::string hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

// "0x84 ä (U+00E4)"; the blank ones without the character.
std::string describe(std::uint8_t byte) {
    const char32_t c = platform::cp437::to_unicode(byte);
    std::string s = "0x" + hex(byte, 2) + " ";
    if (c != 0x0000 && c != 0x0020 && c != 0x00A0) {
        platform::cp437::append_utf8(s, c);
        s += " ";
    }
    return s + "(U+" + hex(c, 4) + ")";
}

std::string source_of(const FontSet::Found& found, char32_t c) {
    std::string s = found.font->name;
    if (found.as != c) s += " as U+" + hex(found.as, 4);
    return s;
}

bool is_blank_byte(int byte) { return byte == 0x00 || byte == 0x20; }

std::array<Entry, 256> build_16(FontSet& fonts) {
    std::array<Entry, 256> table;
    std::vector<std::string> missing;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (is_blank_byte(b)) {
            table[b] = {std::vector<std::uint8_t>(16, 0), "blank"};
            continue;
        }
        const char32_t c = platform::cp437::to_unicode(byte);
        if (const auto found = fonts.find(c)) {
            table[b] = {*found->glyph, source_of(*found, c)};
        } else {
            missing.push_back(describe(byte));
        }
    }
    if (!missing.empty()) {
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        throw FontError("no 8x16 console font has a glyph for " + list);
    }
    return table;
}

std::array<Entry, 256> build_8(FontSet& fonts, const std::array<Entry, 256>& big) {
    std::array<Entry, 256> table;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        if (is_blank_byte(b)) {
            table[b] = {std::vector<std::uint8_t>(8, 0), "blank"};
            continue;
        }
        const char32_t c = platform::cp437::to_unicode(byte);
        const bool wrong = std::find(kWrongIn8x8.begin(), kWrongIn8x8.end(), c) != kWrongIn8x8.end();
        std::optional<FontSet::Found> found;
        if (!wrong) found = fonts.find(c);
        if (found) {
            table[b] = {*found->glyph, source_of(*found, c)};
        } else {
            const auto reduced = reduce_to_8x8(big[b].rows);
            table[b] = {std::vector<std::uint8_t>(reduced.begin(), reduced.end()), "reduced from " + big[b].source};
        }
    }
    return table;
}

void write_table(std::ostream& out, std::string_view type, std::string_view name, const std::array<Entry, 256>& table) {
    out << "constexpr std::array<" << type << ", 256> " << name << " = {{\n";
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        out << "    {{";
        for (std::size_t r = 0; r < table[b].rows.size(); ++r) {
            out << (r == 0 ? "" : ", ") << "0x" << hex(table[b].rows[r], 2);
        }
        out << "}},  // " << describe(byte) << " " << table[b].source << "\n";
    }
    out << "}};\n\n";
}

void write_output(const fs::path& output, const std::array<Entry, 256>& big, const std::array<Entry, 256>& small) {
    std::ostringstream out;
    out << "// Generated by vorky_fontgen from Debian's console fonts; do not edit.\n"
           "// Each glyph is commented with its byte, the character it shows and the\n"
           "// font it was taken from.\n\n"
           "#include \"platform/font.h\"\n\n"
           "namespace platform::font {\n\n"
           "namespace {\n\n";
    write_table(out, "Glyph8x16", "kVga16", big);
    write_table(out, "Glyph8x8", "kVga8", small);
    out << "}  // namespace\n\n"
           "const std::array<Glyph8x16, 256>& vga16() { return kVga16; }\n"
           "const std::array<Glyph8x8, 256>& vga8() { return kVga8; }\n\n"
           "}  // namespace platform::font\n";

    // Written under another name first, so that a failed run leaves no half
    // file for the build to take as up to date.
    const fs::path temporary = output.string() + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << out.str();
        file.close();
        if (!file) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw FontError("cannot write " + temporary.string());
        }
    }
    std::error_code error;
    fs::rename(temporary, output, error);
    if (error) {
        fs::remove(temporary, error);
        throw FontError("cannot write " + output.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <fontdir> <output.cpp>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path dir = argv[1];
        if (!fs::is_directory(dir)) {
            throw FontError("the font folder " + dir.string() +
                            " is missing (install the package console-setup-linux)");
        }
        FontSet fonts16(dir, 16, kPrimary16, kFallbacks16);
        FontSet fonts8(dir, 8, kPrimary8, kFallbacks8);
        const auto big = build_16(fonts16);
        const auto small = build_8(fonts8, big);
        write_output(argv[2], big, small);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorky_fontgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
