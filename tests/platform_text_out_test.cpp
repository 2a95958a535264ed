// The program's text out: numbers as the game's files and messages write
// them, and a failed write kept, not hidden.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/text_out.h"

namespace {

TEST(TextOut, WritesNumbersInDecimalAndTextAsItIs) {
    platform::StringOut out;
    out << "mouse " << std::int16_t{-5} << ' ' << std::uint32_t{70000} << std::string(" x") << 0 << '\n';
    out << std::numeric_limits<std::int64_t>::min() << ' ' << std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(out.str(), "mouse -5 70000 x0\n-9223372036854775808 18446744073709551615");
}

TEST(TextOut, TakeEmptiesTheString) {
    platform::StringOut out;
    out << "a" << 1;
    EXPECT_EQ(out.take(), "a1");
    out << "b";
    EXPECT_EQ(out.str(), "b");
}

// What printf's %g wrote for thousandths below a million (delay units in
// milliseconds, the lock's patience in seconds), and "%02x" and "%016llx".
TEST(TextOut, WritesThousandthsAndHexDigitsAsPrintfDid) {
    const std::pair<std::int64_t, const char*> thousandths[] = {
        {0, "0"},      {1, "0.001"},      {10, "0.01"},        {250, "0.25"},     {1000, "1"},
        {1500, "1.5"}, {54925, "54.925"}, {999999, "999.999"}, {1000000, "1000"}, {-250, "-0.25"}};
    for (const auto& [n, text] : thousandths) EXPECT_EQ(platform::thousandths(n), text) << n;
    EXPECT_EQ(platform::hex_digits(0x0a, 2), "0a");
    EXPECT_EQ(platform::hex_digits(0xff, 2, true), "FF");
    EXPECT_EQ(platform::hex_digits(0xcbf29ce484222325ull, 16), "cbf29ce484222325");
    EXPECT_EQ(platform::hex_digits(0x12345, 4), "2345");
}

// A full disk keeps its error and takes nothing more, so that a message
// cut short is never followed by another's tail.
TEST(FdOut, KeepsTheFirstFailedWrite) {
    const int full = ::open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full here";
    platform::FdOut out(full);
    out << "lost";
    EXPECT_EQ(out.error(), ENOSPC);
    ::close(full);
    out << "never tried";
    EXPECT_EQ(out.error(), ENOSPC);
}

TEST(FdOut, WritesEverythingToItsFile) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    {
        platform::FdOut out(ends[1]);
        out << "entry " << 523 << " P\x84ivi\n";
        EXPECT_EQ(out.error(), 0);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[64];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    EXPECT_EQ(text, "entry 523 P\x84ivi\n");
}

}  // namespace
