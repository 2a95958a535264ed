// The CRT look is only what the window and the page show: a headless game
// with it has the same transcript, the same pictures of the surface and the
// same list as one without.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/run_headless.h"
#include "tests/support/source_file.h"

namespace {

using vorky_test::example;

class LookRun : public vorky_test::InTempDir {};

TEST_F(LookRun, TheHeadlessGameAndItsPicturesAreTheSameInTheCrtLook) {
    const std::string game = example("five-stages.txt");
    const auto plain = run(game, {"--png", "plain"});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const std::string plain_list = read_file("Lista.lst");
    std::filesystem::remove("Lista.lst");
    const auto crt = run(game, {"--png", "crt", "--look", "crt"});
    EXPECT_EQ(crt.code, 0);
    EXPECT_EQ(crt.err, "");
    EXPECT_EQ(std::regex_replace(crt.out, std::regex("crt-"), "plain-"), plain.out);
    EXPECT_EQ(read_file("Lista.lst"), plain_list);
    EXPECT_EQ(same_pictures("plain", "crt"), 10);
}

}  // namespace
