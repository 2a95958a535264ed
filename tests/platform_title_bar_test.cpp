/*
 * Checks how the window's title is joined from a name, a state and a timed note, with the clock
 * passed in as plain numbers.
 */
#include "platform/shared/title_bar.h"

#include <gtest/gtest.h>

using platform::TitleBar;

TEST(TitleBar, JoinsNameStateAndNoteUntilTheNoteRunsOut) {
    TitleBar title("Vorky — replay");
    EXPECT_EQ(title.text(0), "Vorky — replay");
    title.set_state("paused");
    title.note("vorky-0001.png saved", 1'000, 2'000'000);
    EXPECT_EQ(title.text(1'000), "Vorky — replay — paused — vorky-0001.png saved");
    // The note ends at 1'000 + 2'000'000 = 2'001'000, which no longer shows it.
    EXPECT_EQ(title.text(2'000'999), "Vorky — replay — paused — vorky-0001.png saved");
    EXPECT_EQ(title.text(2'001'000), "Vorky — replay — paused");
    title.set_state("");
    EXPECT_EQ(title.text(2'001'000), "Vorky — replay");
}

TEST(TitleBar, ALaterNoteReplacesAnEarlierOne) {
    TitleBar title;
    title.note("first", 0, 1'000);
    title.note("second", 500, 1'000);
    // The first note would have lasted until 1'000; its replacement runs to 1'500.
    EXPECT_EQ(title.text(600), "Vorky — second");
    EXPECT_EQ(title.text(1'500), "Vorky");
}
