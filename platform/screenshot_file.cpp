/*
 * Saves a picture under the first free numbered name in a folder, from -0001 to -9999 after the
 * prefix, and returns the path written, or nothing when the numbers run out or a write fails.
 */
#include "platform/screenshot_file.h"

#include <cstdio>
#include <system_error>

#include "platform/png_writer.h"

namespace platform {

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
        if (write_rgb_png(path.string(), width, height, pixels)) {
            // Returning skips the loop's own increment, so the used number is stepped over here:
            // after -0007.png the caller's next is 8.
            ++next;
            return path;
        }
        // Someone took the name meanwhile: try the next one; any other
        // failure ends the attempt.
        if (!std::filesystem::exists(path, error)) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform
