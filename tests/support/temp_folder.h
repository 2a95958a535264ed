#pragma once
// A fresh empty folder of the test's own, removed with everything in it
// when the test is done; made the current folder for as long as it lives
// when asked.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vorky_test {

class TempFolder {
public:
    enum class Enter { No, Yes };

    // `name` starts the folder's name; the rest makes it unique.
    explicit TempFolder(std::string name, Enter enter = Enter::Yes) {
        for (char& c : name)
            if (c == '/') c = '_';
        std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder " + pattern);
        path_ = pattern;
        if (enter == Enter::Yes) {
            old_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!old_.empty()) std::filesystem::current_path(old_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_, old_;
};

}  // namespace vorky_test
