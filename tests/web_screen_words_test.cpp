// The words the page's screen reader is given: the text screen's rows in
// UTF-8, as a player reads them.

#include <gtest/gtest.h>

#include "platform/text_screen.h"
#include "platform/web/screen_words.h"

namespace {

TEST(ScreenWords, AreTheRowsInUtf8WithoutTheEmptyRowsBelow) {
    platform::TextScreen screen;
    EXPECT_EQ(platform::web::screen_words(screen), "");
    screen.write("\r\n\r\nMink\x84 tehoinen prosessorisi on?   \r\n\r\n1) 386\r\n\r\n\r\n");
    EXPECT_EQ(platform::web::screen_words(screen), "\n\nMinkä tehoinen prosessorisi on?\n\n1) 386");
}

TEST(ScreenWords, FollowTheScreenAsItWrapsAndScrolls) {
    platform::TextScreen screen;
    screen.write(std::string(85, 'x'));
    EXPECT_EQ(platform::web::screen_words(screen), std::string(80, 'x') + "\nxxxxx");
    for (int i = 0; i < 30; ++i) screen.write("row " + std::to_string(i) + "\r\n");
    const std::string words = platform::web::screen_words(screen);
    EXPECT_TRUE(words.starts_with("row 6\n")) << words;
    EXPECT_TRUE(words.ends_with("\nrow 29")) << words;
}

}  // namespace
