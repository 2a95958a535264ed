#pragma once
// Runs the whole program headless in a folder of its own, for tests that
// play it end to end through an input file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "tests/support/temp_folder.h"

namespace vorky_test {

struct RunResult {
    std::string out;
    std::string err;
    int code = -1;

    // The text screens of the transcript, each as its rows.
    std::vector<std::vector<std::string>> screens() const {
        std::vector<std::vector<std::string>> result;
        std::istringstream lines(out);
        std::string line;
        bool in_screen = false;
        while (std::getline(lines, line)) {
            if (line.starts_with("screen ") || line.starts_with("final screen ")) {
                result.emplace_back();
                in_screen = true;
            } else if (in_screen && line.starts_with("|")) {
                result.back().push_back(line.substr(1));
            } else {
                in_screen = false;
            }
        }
        return result;
    }
    // The screens whose first row is the given one.
    std::vector<std::vector<std::string>> screens_headed(const std::string& first_row) const {
        std::vector<std::vector<std::string>> result;
        for (auto& screen : screens())
            if (!screen.empty() && screen[0] == first_row) result.push_back(std::move(screen));
        return result;
    }
    // The transcript's lines that start with the given word.
    std::vector<std::string> lines_starting(const std::string& word) const {
        std::vector<std::string> result;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line))
            if (line.starts_with(word)) result.push_back(line);
        return result;
    }
};

// Each test runs in a fresh empty folder, where "Lista.lst" is read and written.
class InTempDir : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_.emplace("vorky-test-" + std::string(info->test_suite_name()) + "." + info->name());
        dir_ = folder_->path();
    }
    void TearDown() override { folder_.reset(); }

    RunResult run(const std::string& script, std::vector<std::string> extra = {}) {
        {
            std::ofstream file("input.txt", std::ios::binary);
            file << script;
        }
        std::vector<std::string> args{"--headless", "--input", "input.txt"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run_args(args);
    }
    RunResult run_args(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        RunResult result;
        // What goes straight to the process's stderr counts too.
        testing::internal::CaptureStderr();
        result.code = app::run_program(args, out, err);
        result.out = out.str();
        result.err = err.str() + testing::internal::GetCapturedStderr();
        return result;
    }
    std::string read_file(const std::string& name) {
        std::ifstream file(name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool exists(const std::string& name) { return std::filesystem::exists(name); }
    // The pictures of --png A and of --png B, A-0001.png beside B-0001.png
    // and on while A's are there: each pair the same bytes. Returns how many.
    int same_pictures(const std::string& a, const std::string& b) {
        int pictures = 0;
        for (int i = 1;; ++i) {
            const std::string number = std::string(i < 10 ? "000" : "00") + std::to_string(i) + ".png";
            if (!exists(a + "-" + number)) return pictures;
            EXPECT_EQ(read_file(b + "-" + number), read_file(a + "-" + number)) << number;
            ++pictures;
        }
    }

    std::optional<TempFolder> folder_;
    std::filesystem::path dir_;
};

}  // namespace vorky_test
