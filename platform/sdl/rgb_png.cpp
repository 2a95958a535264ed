#include "platform/sdl/rgb_png.h"

#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <vector>

namespace platform::sdl {
namespace {

void on_error(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void on_warning(png_structp /*png*/, png_const_charp /*message*/) {}

// Only plain data lives in this frame, so libpng's longjmp skips no destructors.
bool encode(std::FILE* file, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // Screen pictures have few colours and long runs; fast compression is
    // plenty and keeps the pause short.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_rgb_png(const std::filesystem::path& path, int width, int height,
                   std::span<const std::uint32_t> pixels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    const std::size_t w = static_cast<std::size_t>(width);
    std::vector<png_byte> rgb(pixels.size() * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
    }
    for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgb.data() + y * w * 3;

    // Written under a name of its own, then linked to path: the link fails
    // when path exists, so nothing is overwritten, and a reader never sees
    // half a picture.
    std::filesystem::path temporary = path;
    temporary += ".tmp" + std::to_string(::getpid());
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (file == nullptr) return false;
    bool ok = encode(file, width, height, rows.data());
    ok = (std::fflush(file) == 0) && ok;
    ok = (std::fclose(file) == 0) && ok;
    if (ok) ok = ::link(temporary.c_str(), path.c_str()) == 0;
    ::unlink(temporary.c_str());
    return ok;
}

std::optional<std::filesystem::path> save_numbered_png(const std::filesystem::path& folder,
                                                       const std::string& prefix, int& next,
                                                       int width, int height,
                                                       std::span<const std::uint32_t> pixels) {
    for (; next >= 1 && next <= 9999; ++next) {
        char name[32];
        std::snprintf(name, sizeof name, "-%04d.png", next);
        std::filesystem::path path = folder / (prefix + name);
        std::error_code error;
        if (std::filesystem::exists(path, error) || error) continue;
        if (write_rgb_png(path, width, height, pixels)) {
            ++next;
            return path;
        }
        // Someone took the name meanwhile: try the next one; any other
        // failure ends the attempt.
        if (!std::filesystem::exists(path, error)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform::sdl
