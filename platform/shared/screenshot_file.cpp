/*
 * Searches upward from the caller's counter for a free file name and writes the picture there,
 * passing any failure back through one helper.
 */
#include "platform/shared/screenshot_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/shared/png_writer.h"

namespace platform {

std::optional<std::filesystem::path> save_numbered_png(const std::filesystem::path& folder, const std::string& prefix,
                                                       int& next, int width, int height,
                                                       std::span<const std::uint32_t> pixels, std::error_code* why) {
    auto failed = [&](std::error_code reason) -> std::optional<std::filesystem::path> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    // The counter is the caller's own: with 7 and 8 taken, a call starting at 7 writes 0009 and
    // leaves 10. A start outside the range goes straight to file_exists.
    for (; next >= 1 && next <= 9999; ++next) {
        char name[32];
        std::snprintf(name, sizeof name, "-%04d.png", next);
        std::filesystem::path path = folder / (prefix + name);
        std::error_code error;
        if (std::filesystem::exists(path, error)) continue;
        if (error) return failed(error);
        // Cleared so that an error left by an earlier call is not reported as this one's; EIO
        // stands in when the writer sets none.
        errno = 0;
        if (write_rgb_png(path.string(), width, height, pixels)) {
            ++next;
            return path;
        }
        const std::error_code reason(errno != 0 ? errno : EIO, std::generic_category());
        // Someone took the name meanwhile: try the next one; any other
        // failure ends the attempt.
        if (!std::filesystem::exists(path, error)) return failed(reason);
    }
    return failed(std::make_error_code(std::errc::file_exists));
}

}  // namespace platform
