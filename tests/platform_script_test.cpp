// The headless host's input file and what the host makes of its streams.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/headless/script_writer.h"
#include "platform/headless/stream_writer.h"
#include "platform/text_out.h"

using platform::Interrupt;
using platform::KeyEvent;
using platform::headless::HeadlessHost;
using platform::headless::parse_script;
using platform::headless::ScriptError;

using namespace std::string_literals;

namespace {

std::string key_bytes(const platform::headless::Script& script) {
    std::string bytes;
    for (const KeyEvent& key : script.keys) {
        switch (key.kind) {
            case KeyEvent::Kind::Byte: bytes.push_back(static_cast<char>(key.byte)); break;
            case KeyEvent::Kind::Break: bytes += "<break>"; break;
            case KeyEvent::Kind::Close: bytes += "<close>"; break;
            case KeyEvent::Kind::EndOfInput: bytes += "<end>"; break;
        }
    }
    return bytes;
}

TEST(Script, KeysWithEscapesAndUtf8Letters) {
    auto script = parse_script(
        "# a comment, then an empty line\n"
        "\n"
        "keys u1\n"
        "keys P\xC3\xA4ivi \xC3\x96hman\\r\n"  // Päivi Öhman, written as UTF-8
        "keys \\e\\0\\xFF\\\\\\s\\t\\b\n"
        "key enter esc up ctrl-c alt-a\n"
        "break\n"
        "close\n");
    EXPECT_EQ(key_bytes(script), "u1P\x84ivi \x99hman\r\x1b\0\xff\\ \t\b\r\x1b\0H\x03\0\x1e<break><close>"s);
}

TEST(Script, MouseReadsWithRepeatCountsAndOptions) {
    auto script = parse_script("mouse 1 10 20 x3\nmouse 3 -5 7\nmouse none\ngraphics fail\n");
    ASSERT_EQ(script.mouse.size(), 2u);
    EXPECT_EQ(script.mouse[0].count, 3u);
    EXPECT_EQ(script.mouse[0].state.buttons, 1);
    EXPECT_EQ(script.mouse[0].state.x, 10);
    EXPECT_EQ(script.mouse[0].state.y, 20);
    EXPECT_EQ(script.mouse[1].state.x, -5);
    EXPECT_FALSE(script.mouse_present);
    EXPECT_FALSE(script.graphics_available);
}

struct BadLine {
    const char* text;
    int line;
};

class ScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheirLine) {
    try {
        parse_script(GetParam().text);
        FAIL() << "no error for: " << GetParam().text;
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line, GetParam().line) << e.what();
        EXPECT_STRNE(e.what(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrors,
    testing::Values(BadLine{"drive fast\n", 1}, BadLine{"keys a\n\nkeys \\q\n", 3}, BadLine{"keys a\\\n", 1},
                    BadLine{"keys \\xG1\n", 1}, BadLine{"keys\n", 1},
                    BadLine{"# ok\nkeys \xE2\x82\xAC\n", 2},  // the euro sign is not in the code page
                    BadLine{"keys \xC3\n", 1},                // a cut UTF-8 sequence
                    BadLine{"key shift\n", 1}, BadLine{"key\n", 1}, BadLine{"mouse 1 2\n", 1},
                    BadLine{"mouse 1 2 y\n", 1}, BadLine{"mouse 1 2 3 x0\n", 1}, BadLine{"mouse 1 2 3 5\n", 1},
                    BadLine{"mouse 1 2 3 x2 x3\n", 1}, BadLine{"mouse 1 2 40000\n", 1}, BadLine{"graphics ok\n", 1},
                    BadLine{"break now\n", 1}, BadLine{"\n\n\nclose 1\n", 4}, BadLine{"mouse close 3\n", 1},
                    BadLine{"mouse break skip\n", 1}, BadLine{"mouse close skip -1\n", 1}, BadLine{"mouse closed\n", 1},
                    BadLine{"mouse close skip 1 2\n", 1}));

// What a message repeats of the input: escaped, cut short, never cut off at
// a NUL.
struct QuotedLine {
    std::string text;
    std::string message;
};

class ScriptErrorQuotes : public testing::TestWithParam<QuotedLine> {};

TEST_P(ScriptErrorQuotes, RepeatOnlyPrintableText) {
    try {
        parse_script(GetParam().text);
        FAIL() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorQuotes,
    testing::Values(QuotedLine{"\x1b]0;pwned\x07\x1b[2J\n", "unknown directive '\\x1b]0;pwned\\x07\\x1b[2J'"},
                    QuotedLine{"ke\0ys l\n"s, "unknown directive 'ke\\x00ys'"},
                    QuotedLine{std::string(100000, 'w') + "\n", "unknown directive '" + std::string(60, 'w') + "...'"},
                    QuotedLine{"break now\n", "'break' takes no argument, not 'now'"},
                    QuotedLine{"close \x7f\n", "'close' takes no argument, not '\\x7f'"},
                    QuotedLine{"key f1 \xFF\n", "unknown key name '\\xff'"},
                    QuotedLine{"keys \\\xC3\xA4\n", "unknown escape '\\\xC3\xA4'"},
                    QuotedLine{"mouse 1 2 \x1b\n", "bad mouse y '\\x1b'"},
                    QuotedLine{"mouse 1 2 3 x\x9b\n", "bad repeat count 'x\\x9b' (write x5 for five reads)"}));

TEST(HeadlessMouse, RepeatsReadsThenReleasesTheButtonsWhereItStopped) {
    std::ostringstream transcript;
    HeadlessHost host(parse_script("mouse 1 10 20 x2\nmouse 2 30 40\n"), transcript);
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        auto m = host.mouse_read();
        seen += std::to_string(m.buttons) + "@" + std::to_string(m.x) + "," + std::to_string(m.y) + " ";
    }
    EXPECT_EQ(seen, "1@10,20 1@10,20 2@30,40 0@30,40 0@30,40 ");
    EXPECT_EQ(host.mouse_reads(), 5u);
}

TEST(HeadlessKeys, RunOutAsEndOfInput) {
    std::ostringstream transcript;
    HeadlessHost host(parse_script("keys a\n"), transcript);
    EXPECT_EQ(host.next_key().byte, 'a');
    EXPECT_EQ(host.next_key().kind, KeyEvent::Kind::EndOfInput);
}

// Signals from outside while a headless run goes on: SIGINT is Ctrl-Break,
// SIGTERM and SIGHUP close the window; once each, and only while the host
// lives.
TEST(HeadlessSignals, AreCtrlBreakAndAClosedWindow) {
    std::ostringstream transcript;
    {
        HeadlessHost host(parse_script("keys a\n"), transcript);
        EXPECT_EQ(host.poll_interrupt(), platform::Interrupt::None);
        const std::pair<int, platform::Interrupt> cases[] = {{SIGINT, platform::Interrupt::Break},
                                                             {SIGTERM, platform::Interrupt::Close},
                                                             {SIGHUP, platform::Interrupt::Close}};
        for (const auto& [signal, taken] : cases) {
            ASSERT_EQ(raise(signal), 0);
            EXPECT_EQ(host.poll_interrupt(), taken) << strsignal(signal);
            EXPECT_EQ(host.poll_interrupt(), platform::Interrupt::None) << strsignal(signal);
        }
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << strsignal(signal) << ": the old action is not back";
    }
}

TEST(HeadlessSignals, AnIgnoredSignalStaysIgnored) {
    std::signal(SIGHUP, SIG_IGN);  // as nohup starts the program
    {
        std::ostringstream transcript;
        HeadlessHost host(parse_script("keys a\n"), transcript);
        ASSERT_EQ(raise(SIGHUP), 0);
        EXPECT_EQ(host.poll_interrupt(), platform::Interrupt::None);
    }
    std::signal(SIGHUP, SIG_DFL);
}

// Which check for interrupts (numbered from 1, counting on across reads)
// each check returns something at, with the mouse read between checks as
// the drive loop does: check, read, check, read, ...
std::string checks_until_end(const char* text, int checks) {
    platform::headless::ScriptStreams streams(parse_script(text));
    std::string seen;
    for (int i = 1; i <= checks; ++i) {
        Interrupt got = streams.poll_interrupt();
        if (got != Interrupt::None) seen += (got == Interrupt::Close ? "close@" : "break@") + std::to_string(i) + " ";
        if (i % 2 == 0) streams.mouse_read();  // two checks a frame: a pause and a line of text
    }
    return seen;
}

TEST(MouseStreamInterrupts, ComeAtTheCheckAfterTheirReadsAndOldCloseStaysInTheKeyStream) {
    // Reads come after checks 2, 4, 6, ...: three reads are done by check 7.
    EXPECT_EQ(checks_until_end("mouse 1 0 0 x3\nmouse close\n", 12), "close@7 ");
    EXPECT_EQ(checks_until_end("mouse 1 0 0 x3\nmouse break skip 1\n", 12), "break@8 ");
    // Before any read, counted from the start; one after another in order.
    EXPECT_EQ(checks_until_end("mouse break skip 1\nmouse 0 0 0\nmouse close\n", 12), "break@2 close@3 ");
    // Skipped past by reads that came without enough checks: at once.
    EXPECT_EQ(checks_until_end("mouse close skip 5\nmouse 0 0 0\n", 12), "close@3 ");
    // A plain "close" after mouse lines is the key stream's, as it always was.
    auto script = parse_script("mouse 1 0 0 x3\nclose\n");
    EXPECT_TRUE(script.interrupts.empty());
    ASSERT_EQ(script.keys.size(), 1u);
    EXPECT_EQ(script.keys[0].kind, KeyEvent::Kind::Close);
}

// Every byte the key stream can hold, the mouse's runs and interrupts, and
// the options come back from the writer's file as they went in.
TEST(ScriptWriter, WritesWhatTheParserReadsBack) {
    platform::StringOut file;
    {
        platform::headless::ScriptWriter writer(file);
        writer.comment("two\nlines");
        for (int b = 0; b < 256; ++b) writer.key(static_cast<std::uint8_t>(b));
        writer.key(' ');  // a space last on its line
        writer.key_event(KeyEvent::Kind::Break);
        writer.mouse({{-5, 479, 3}, 1});
        writer.mouse({{639, 0, 0}, 70000});
        writer.mouse_interrupt(Interrupt::Close, 0);
        writer.mouse_interrupt(Interrupt::Break, 12);
        writer.key('x');
        writer.key_event(KeyEvent::Kind::Close);
        writer.mouse_none();
        writer.graphics_fail();
    }
    auto script = parse_script(file.str());
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(key_bytes(script), all + " <break>x<close>");
    ASSERT_EQ(script.mouse.size(), 2u);
    EXPECT_EQ(script.mouse[0].state.x, -5);
    EXPECT_EQ(script.mouse[0].state.y, 479);
    EXPECT_EQ(script.mouse[0].state.buttons, 3);
    EXPECT_EQ(script.mouse[1].count, 70000u);
    ASSERT_EQ(script.interrupts.size(), 2u);
    EXPECT_EQ(script.interrupts[0].kind, Interrupt::Close);
    EXPECT_EQ(script.interrupts[0].after_reads, 70001u);
    EXPECT_EQ(script.interrupts[1].kind, Interrupt::Break);
    EXPECT_EQ(script.interrupts[1].skip, 12u);
    EXPECT_FALSE(script.mouse_present);
    EXPECT_FALSE(script.graphics_available);
    // Letters are written as themselves, in UTF-8.
    EXPECT_NE(file.str().find("\xC3\xA4"), std::string::npos) << file.str();  // ä, 0x84
}

// What a game consumed, in order, and the streams' lines it makes: equal
// mouse reads in a row are one line, cut where anything else comes between
// them and, written as the game goes, every 8 reads once the time to write
// has come (here at once).
struct Consumed {
    const char* name;
    std::function<void(platform::headless::StreamWriter&)> steps;
    std::optional<std::chrono::steady_clock::duration> write_every;
    std::string lines;
};

void reads(platform::headless::StreamWriter& w, int n, std::int16_t x, std::int16_t y, std::int16_t buttons) {
    for (int i = 0; i < n; ++i) w.mouse_read({x, y, buttons});
}

void checks(platform::headless::StreamWriter& w, int n, Interrupt last = Interrupt::None) {
    for (int i = 1; i < n; ++i) w.interrupt_checked(Interrupt::None);
    w.interrupt_checked(last);
}

const Consumed CONSUMED[] = {
    {"EqualReadsAreOneLineUntilAnotherReadOrAKey",
     [](auto& w) {
         w.key({KeyEvent::Kind::Byte, 'u'});
         reads(w, 5, 1, 2, 3);
         reads(w, 1, 0, 0, 0);
         reads(w, 2, 0, 0, 1);
         w.key({KeyEvent::Kind::Byte, 27});
         w.key({KeyEvent::Kind::Break, 0});
     },
     std::nullopt, "keys u\nmouse 3 1 2 x5\nmouse 0 0 0\nmouse 1 0 0 x2\nkeys \\e\nbreak\n"},
    {"AnInterruptCountsTheChecksSinceTheLastRead",
     [](auto& w) {
         reads(w, 2, 0, 0, 0);
         checks(w, 4, Interrupt::Close);
         reads(w, 1, 0, 0, 0);
         checks(w, 1, Interrupt::Break);
     },
     std::nullopt, "mouse 0 0 0 x2\nmouse close skip 3\nmouse 0 0 0\nmouse break\n"},
    {"ChecksWithNoInterruptWriteNothing",
     [](auto& w) {
         reads(w, 3, 5, 5, 0);
         checks(w, 7);
         reads(w, 3, 5, 5, 0);
     },
     std::nullopt, "mouse 0 5 5 x6\n"},
    {"NoMouseIsToldOnce",
     [](auto& w) {
         w.mouse_missing();
         w.mouse_missing();
         w.key({KeyEvent::Kind::Byte, 'l'});
     },
     std::nullopt, "mouse none\nkeys l\n"},
    {"ALongRunWaitsForItsEnd", [](auto& w) { reads(w, 20, 0, 0, 2); }, std::nullopt, "mouse 2 0 0 x20\n"},
    {"ALongRunIsWrittenEvery8ReadsWhenItIsTime", [](auto& w) { reads(w, 20, 0, 0, 2); },
     std::chrono::steady_clock::duration::zero(), "mouse 2 0 0 x8\nmouse 2 0 0 x8\nmouse 2 0 0 x4\n"},
    {"ALongRunBeforeItsTimeIsOneLine", [](auto& w) { reads(w, 20, 0, 0, 2); }, std::chrono::hours(1),
     "mouse 2 0 0 x20\n"},
};

class StreamLines : public testing::TestWithParam<Consumed> {};

TEST_P(StreamLines, AreWrittenAsTheGameConsumedThem) {
    platform::StringOut file;
    {
        platform::headless::StreamWriter writer(file, GetParam().write_every);
        GetParam().steps(writer);
    }
    EXPECT_EQ(file.str(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(StreamWriter, StreamLines, testing::ValuesIn(CONSUMED),
                         [](const auto& info) { return std::string(info.param.name); });

// What a kill leaves: the file as it stood at any flush is a whole file.
class FlushPoints : public platform::StringOut {
public:
    std::vector<std::string> at_flush;

    void flush() override { at_flush.push_back(str()); }
};

TEST(ScriptWriter, EveryFlushLeavesAFileThatReads) {
    FlushPoints buffer;
    {
        platform::headless::ScriptWriter writer(buffer);
        writer.comment("header");
        for (char c : std::string("P\x84ivi \\")) writer.key(static_cast<std::uint8_t>(c));
        writer.mouse({{1, 2, 1}, 3});
        writer.key(13);
        writer.mouse_interrupt(Interrupt::Close, 2);
    }
    ASSERT_GE(buffer.at_flush.size(), 10u);
    for (const std::string& text : buffer.at_flush) EXPECT_NO_THROW(parse_script(text)) << text;
    EXPECT_EQ(key_bytes(parse_script(buffer.at_flush.back())), "P\x84ivi \\\r");
}

}  // namespace
