#pragma once
// Screenshots: the picture as a true-colour PNG under the first free name.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace platform {

// Writes the pixels as PREFIX-NNNN.png in folder under the first number from
// `next` on (1 to 9999) that no file has yet; `next` moves past it. Returns
// the name written, or nothing, and then why in *why when given (the
// system's error, or file_exists when every number is taken).
std::optional<std::filesystem::path> save_numbered_png(const std::filesystem::path& folder, const std::string& prefix,
                                                       int& next, int width, int height,
                                                       std::span<const std::uint32_t> pixels,
                                                       std::error_code* why = nullptr);

}  // namespace platform
