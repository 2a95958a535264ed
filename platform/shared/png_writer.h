#pragma once
// PNG pictures of the screen: an indexed one (the stored indices as pixel
// values, the palette as the colours they show) and a true-colour one.
// Both are written whole as the program writes its files (platform/files.h):
// under a name of their own in the same folder, put in place when complete,
// so a reader never sees half a file.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Replaces path. Returns false (and leaves no partial file) when the file
// cannot be written.
bool write_indexed_png(const std::string& path, int width, int height, std::span<const std::uint8_t> indices,
                       const std::array<std::uint32_t, 16>& palette);

// Writes 0xAARRGGBB pixels as an RGB PNG at path, which must not exist yet:
// an existing file is never replaced. Returns false, and leaves no file of
// its own, when it cannot be written; errno then says why.
bool write_rgb_png(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace platform
