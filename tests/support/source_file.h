#pragma once
// Files of the source tree, read whole: the docs, the manual page, the
// example input files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vorky_test {

// The bytes of the file, empty when it cannot be read.
inline std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A file of the source tree by its path there; a missing one fails the test.
inline std::string read_source(const std::string& path) {
    const std::string full = std::string(VORKY_SOURCE_DIR) + "/" + path;
    EXPECT_TRUE(std::ifstream(full).good()) << path;
    return file_bytes(full);
}

inline std::string example_path(const std::string& name) {
    return std::string(VORKY_SOURCE_DIR) + "/docs/examples/" + name;
}

// One of docs/examples/.
inline std::string example(const std::string& name) { return file_bytes(example_path(name)); }

}  // namespace vorky_test
