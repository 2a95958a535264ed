// Writes the program's icon as PNGs for the desktop's icon theme:
// vorky_icon FOLDER SIZE... writes FOLDER/SIZExSIZE/apps/vorky.png for each size.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/shared/icon.h"
#include "platform/shared/png_writer.h"

// Sizes are handled in order and the first failure ends the run, so icons already written stay.
// Exit code 2 means bad arguments, 1 a failed write.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vorky_icon FOLDER SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string text = argv[i];
        int size = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        // The number must fill the whole argument: "48x" stops at the x and gets the empty icon,
        // which the check below turns into the error.
        const platform::Icon icon =
            (error == std::errc{} && end == text.data() + text.size()) ? platform::draw_icon(size) : platform::Icon{};
        if (icon.empty()) {
            std::fprintf(stderr, "vorky_icon: bad size '%s' (1-%d)\n", text.c_str(), platform::ICON_MAX_SIZE);
            return 2;
        }
        const std::filesystem::path dir = folder / (text + "x" + text) / "apps";
        const std::filesystem::path file = dir / "vorky.png";
        std::error_code fs_error;
        // Errors here are not looked at; a folder that could not be made shows up when the write
        // fails.
        std::filesystem::create_directories(dir, fs_error);
        std::filesystem::remove(file, fs_error);  // the writer never replaces a file
        // Cleared so that a value left by an earlier call is not reported as the reason.
        errno = 0;
        if (!platform::write_rgb_png(file.string(), size, size, icon)) {
            std::fprintf(stderr, "vorky_icon: cannot write %s: %s\n", file.c_str(),
                         errno != 0 ? std::strerror(errno) : "failed");
            return 1;
        }
    }
    return 0;
}
