#pragma once
// Writes an indexed PNG: the stored indices as pixel values, the palette as
// the colours they show.

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Returns false (and leaves no partial file) when the file cannot be written.
bool write_indexed_png(const std::string& path, int width, int height,
                       std::span<const std::uint8_t> indices,
                       const std::array<std::uint32_t, 16>& palette);

}  // namespace platform
