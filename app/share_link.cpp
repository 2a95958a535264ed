/*
 * Turns a recording into the text of a link's fragment and back. share_fragment compresses and
 * then encodes; unpack_share_link decodes and then inflates, checking the fragment's length before
 * it decodes and the output's size while it inflates. Both get their zlib functions from zlib(),
 * which may give null, and both report failure in what they return: an empty string, or a problem
 * in Unpacked.
 */
#include "app/share_link.h"

#include <zlib.h>

#include <array>
#include <vector>

#include "platform/shared/library.h"

namespace app {
namespace {

// zlib, loaded when a link is made or read, so that a run that makes none
// loads no zlib.
struct Zlib {
    static constexpr const char* file_name = "libz.so.1";
    decltype(&compressBound) bound;
    decltype(&compress2) compress;
    // inflateInit is a macro in zlib.h and cannot be looked up by name; the function behind it
    // also takes the version and the size of z_stream, which the caller passes.
    decltype(&inflateInit_) inflate_init;
    decltype(&::inflate) inflate_step;
    decltype(&inflateEnd) inflate_end;

    void find_all(platform::LibraryFunctions& library) {
        library.find(bound, "compressBound");
        library.find(compress, "compress2");
        library.find(inflate_init, "inflateInit_");
        library.find(inflate_step, "inflate");
        library.find(inflate_end, "inflateEnd");
    }
};

const Zlib* zlib() { return platform::loaded_library<Zlib>(); }

constexpr std::string_view MARK = "#run=";
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Three bytes make four characters of 6 bits each: 1, 2, 3 become "AQID". One byte left over makes
// two characters (0xFF gives "_w") and two make three.
std::string base64url(const std::vector<unsigned char>& bytes) {
    std::string text;
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap round for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int shift : {18, 12, 6, 0}) text += ALPHABET[(v >> shift) & 63];
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = bytes[i] << 16;
        text += ALPHABET[(v >> 18) & 63];
        text += ALPHABET[(v >> 12) & 63];
    } else if (i + 2 == bytes.size()) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        for (int shift : {18, 12, 6}) text += ALPHABET[(v >> shift) & 63];
    }
    return text;
}

std::optional<std::vector<unsigned char>> from_base64url(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) value[static_cast<unsigned char>(ALPHABET[i])] = i;
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);  // padding is allowed, not needed
    // One character over a multiple of four holds 6 bits, too few for a byte, so no encoder writes
    // that length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<unsigned char> bytes;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // Used bits are not cleared: they shift out at the top and the mask below hides them. For
        // "_w", bits is 0xFF0 with count 12; count drops to 4 and the byte is 0xFF. The 4 bits
        // left are dropped.
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes.push_back(static_cast<unsigned char>((bits >> count) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace

std::string share_fragment(std::string_view recording) {
    const Zlib* z = zlib();
    if (z == nullptr) return {};
    // The bound is the worst case, so compress has room for data that does not shrink. size goes
    // in as the room and comes back as the length used.
    uLongf size = z->bound(static_cast<uLong>(recording.size()));
    std::vector<unsigned char> packed(size);
    if (z->compress(packed.data(), &size, reinterpret_cast<const Bytef*>(recording.data()),
                    static_cast<uLong>(recording.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    packed.resize(size);
    return std::string(MARK) + base64url(packed);
}

bool is_share_link(std::string_view text) { return text.find(MARK) != std::string_view::npos; }

Unpacked unpack_share_link(std::string_view link, std::size_t max_bytes) {
    const std::size_t at = link.find(MARK);
    if (at == std::string_view::npos) return {std::nullopt, "it carries no #run="};
    const std::string_view fragment = link.substr(at + MARK.size());
    if (fragment.size() > LINK_MAX_CHARS)
        return {std::nullopt,
                "it is longer than " + platform::files::size_text(LINK_MAX_CHARS) + ", the most a link carries"};
    auto packed = from_base64url(fragment);
    if (!packed || packed->empty()) return {std::nullopt, "its run is not written in base64url"};
    const Zlib* lib = zlib();
    // Zeroed allocator fields make zlib use its own allocation; they must be set before
    // inflate_init.
    z_stream z{};
    if (lib == nullptr || lib->inflate_init(&z, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) != Z_OK)
        return {std::nullopt, "zlib would not start"};
    z.next_in = packed->data();
    z.avail_in = static_cast<uInt>(packed->size());
    std::string text;
    int result = Z_OK;
    unsigned char buffer[65536];
    // The size is tested after each buffer, so text passes max_bytes by one buffer at most. Input
    // that is cut short ends in Z_BUF_ERROR, not in an endless loop.
    while (result == Z_OK && text.size() <= max_bytes) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        result = lib->inflate_step(&z, Z_NO_FLUSH);
        text.append(reinterpret_cast<char*>(buffer), sizeof buffer - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // cut short
    }
    lib->inflate_end(&z);
    // Tested before result: a stream stopped for its size is still at Z_OK and would otherwise be
    // called damaged.
    if (text.size() > max_bytes)
        return {std::nullopt,
                "its run is larger than " + platform::files::size_text(max_bytes) + ", the most a link carries"};
    if (result != Z_STREAM_END) return {std::nullopt, "its run is damaged or cut short"};
    return {std::move(text), {}};
}

}  // namespace app
