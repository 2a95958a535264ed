#include "platform/shared/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/shared/library.h"

namespace platform {

namespace {

// libpng is loaded the first time a picture is written: a run that writes
// none, most headless ones, starts without mapping it and zlib.
struct Libpng {
    static constexpr const char* file_name = "libpng16.so.16";
    decltype(&png_create_write_struct) create_write_struct;
    decltype(&png_create_info_struct) create_info_struct;
    decltype(&png_destroy_write_struct) destroy_write_struct;
    decltype(&png_set_longjmp_fn) set_longjmp_fn;
    decltype(&png_longjmp) longjmp;
    decltype(&png_set_write_fn) set_write_fn;
    decltype(&png_get_io_ptr) get_io_ptr;
    decltype(&png_set_compression_level) set_compression_level;
    decltype(&png_set_IHDR) set_IHDR;
    decltype(&png_set_PLTE) set_PLTE;
    decltype(&png_write_info) write_info;
    decltype(&png_write_image) write_image;
    decltype(&png_write_end) write_end;

    void find_all(LibraryFunctions& library) {
        library.find(create_write_struct, "png_create_write_struct");
        library.find(create_info_struct, "png_create_info_struct");
        library.find(destroy_write_struct, "png_destroy_write_struct");
        library.find(set_longjmp_fn, "png_set_longjmp_fn");
        library.find(longjmp, "png_longjmp");
        library.find(set_write_fn, "png_set_write_fn");
        library.find(get_io_ptr, "png_get_io_ptr");
        library.find(set_compression_level, "png_set_compression_level");
        library.find(set_IHDR, "png_set_IHDR");
        library.find(set_PLTE, "png_set_PLTE");
        library.find(write_info, "png_write_info");
        library.find(write_image, "png_write_image");
        library.find(write_end, "png_write_end");
    }
};

const Libpng* libpng() { return loaded_library<Libpng>(); }

// libpng reports errors by longjmp; nothing is printed.
void on_error(png_structp png, png_const_charp /*message*/) { libpng()->longjmp(png, 1); }
void on_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// The picture is encoded into memory, then written whole as the program
// writes its files (platform/files.h).
void append(png_structp png, png_bytep data, std::size_t size) {
    static_cast<std::string*>(libpng()->get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
void flush_nothing(png_structp /*png*/) {}

struct Format {
    int bit_depth;
    int colour_type;
    const png_color* palette;  // for PNG_COLOR_TYPE_PALETTE
    int compression_level;
};

// Only plain data lives in this frame, so the longjmp out of libpng skips no
// destructors.
bool encode(std::string& out, int width, int height, png_bytepp rows, const Format& format) {
    const Libpng* const lib = libpng();
    if (lib == nullptr) {
        errno = ELIBACC;  // the library is missing
        return false;
    }
    png_structp png = lib->create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (png == nullptr) return false;
    png_infop info = lib->create_info_struct(png);
    if (info == nullptr) {
        lib->destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(*lib->set_longjmp_fn(png, std::longjmp, sizeof(std::jmp_buf))) != 0) {
        lib->destroy_write_struct(&png, &info);
        return false;
    }
    lib->set_write_fn(png, &out, append, flush_nothing);
    lib->set_compression_level(png, format.compression_level);
    lib->set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), format.bit_depth,
                  format.colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (format.palette != nullptr) lib->set_PLTE(png, info, format.palette, 16);
    lib->write_info(png, info);
    lib->write_image(png, rows);
    lib->write_end(png, info);
    lib->destroy_write_struct(&png, &info);
    return true;
}

// Encodes the picture, then replaces path with it (replace) or makes it
// anew, which fails when path exists; errno says why when it fails.
bool write_whole(const std::string& path, bool replace, int width, int height, png_bytepp rows, const Format& format) {
    std::string bytes;
    if (!encode(bytes, width, height, rows, format)) return false;
    const files::Replaced written =
        replace ? files::replace(path, bytes, files::Kind::Picture) : files::create(path, bytes, files::Kind::Picture);
    if (!written) errno = written.error != 0 ? written.error : EIO;
    return written.replaced;
}

bool valid_size(int width, int height, std::size_t pixels) {
    return width > 0 && height > 0 && pixels == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

bool write_indexed_png(const std::string& path, int width, int height, std::span<const std::uint8_t> indices,
                       const std::array<std::uint32_t, 16>& palette) {
    if (!valid_size(width, height, indices.size())) return false;

    // Two pixels a byte, the left one in the high nibble.
    const std::size_t stride = (static_cast<std::size_t>(width) + 1) / 2;
    std::vector<png_byte> packed(stride * static_cast<std::size_t>(height), 0);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        png_bytep row = packed.data() + stride * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t index =
                indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            if (index > 15) return false;
            row[x / 2] |= static_cast<png_byte>((x % 2 == 0) ? index << 4 : index);
        }
    }
    std::array<png_color, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = {static_cast<png_byte>(palette[i] >> 16), static_cast<png_byte>(palette[i] >> 8),
                      static_cast<png_byte>(palette[i])};
    }
    return write_whole(path, true, width, height, rows.data(),
                       {4, PNG_COLOR_TYPE_PALETTE, colours.data(), PNG_Z_DEFAULT_COMPRESSION});
}

bool write_rgb_png(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels) {
    if (!valid_size(width, height, pixels.size())) return false;
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<png_byte> rgb(pixels.size() * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
    }
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgb.data() + y * w * 3;
    // Screen pictures have few colours and long runs: fast compression is
    // plenty and keeps the pause of a screenshot short.
    return write_whole(path, false, width, height, rows.data(), {8, PNG_COLOR_TYPE_RGB, nullptr, 3});
}

}  // namespace platform
