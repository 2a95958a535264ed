/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and the UTF-8
 * reading and writing built beside it. A byte maps to one character and back, but some characters
 * share a byte, so the round trip holds only when it starts from the byte. Malformed UTF-8 costs
 * one byte and gives U+FFFD, which lets a caller walk through any text to its end.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace cp437 = platform::cp437;

namespace {

std::string u(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// No two bytes may show the same character, or one of them could not come back. The check for a
// value stops the test before an empty optional is read.
TEST(Cp437Table, EveryByteComesBackFromItsCharacter) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char32_t c = cp437::to_unicode(byte);
        EXPECT_TRUE(seen.insert(c).second) << "two bytes show " << u(c);
        const auto back = cp437::from_unicode(c);
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, byte);
    }
}

struct Known {
    std::uint8_t byte;
    char32_t c;
};

TEST(Cp437Table, KnownCharacters) {
    const std::vector<Known> cases = {
        {0x00, 0x0000}, {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x0F, 0x263C}, {0x10, 0x25BA}, {0x1F, 0x25BC},
        {0x20, U' '},   {0x41, U'A'},   {0x7E, U'~'},   {0x7F, 0x2302}, {0x84, U'ä'},   {0x94, U'ö'},   {0x86, U'å'},
        {0x8E, U'Ä'},   {0x99, U'Ö'},   {0x8F, U'Å'},   {0x82, U'é'},   {0x81, U'ü'},   {0x9A, U'Ü'},   {0xB3, 0x2502},
        {0xC4, 0x2500}, {0xCD, 0x2550}, {0xDB, 0x2588}, {0xE1, U'ß'},   {0xE4, 0x03A3}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const auto& k : cases) {
        // The byte is widened to int because a uint8_t would be printed as a character.
        EXPECT_EQ(cp437::to_unicode(k.byte), k.c) << "byte 0x" << std::hex << int{k.byte};
        EXPECT_EQ(cp437::from_unicode(k.c), k.byte) << u(k.c);
    }
}

// U+001B and U+007F are accepted although to_unicode gives pictures for those bytes: 0x7F shows as
// U+2302, and both U+007F and U+2302 come back as 0x7F.
TEST(Cp437Table, AsciiControlsAreTheirOwnBytesBesideThePictures) {
    for (char32_t c = 0; c < 0x80; ++c) {
        EXPECT_EQ(cp437::from_unicode(c), static_cast<std::uint8_t>(c)) << u(c);
    }
    EXPECT_EQ(cp437::from_unicode(0x001B), 0x1B);
    EXPECT_EQ(cp437::from_unicode(0x263A), 0x01);
    EXPECT_EQ(cp437::from_unicode(0x007F), 0x7F);
    EXPECT_EQ(cp437::from_unicode(0x2302), 0x7F);
}

// U+FFFD has no byte either, so what stands for malformed text cannot turn into a letter.
TEST(Cp437Table, CharactersItLacks) {
    for (const char32_t c : {U'€', U'õ', U'Ã', U'Ā', U'中', char32_t{0xFFFD}, char32_t{0x1F600}, char32_t{0x110000}}) {
        EXPECT_FALSE(cp437::from_unicode(c).has_value()) << u(c);
    }
}

TEST(Cp437Utf8, BytesBecomeWhatTheyShow) {
    EXPECT_EQ(cp437::to_utf8("Pisteesi: 12"), "Pisteesi: 12");
    EXPECT_EQ(cp437::to_utf8("K\x84ynnist\x94 \x86\x8E\x99\x8F"), "Käynnistö åÄÖÅ");
    // A zero byte shows as a space here, although to_unicode gives U+0000 for it. The length keeps
    // the zero inside the string.
    EXPECT_EQ(cp437::to_utf8(std::string("a\0b", 3)), "a b");
    EXPECT_EQ(cp437::to_utf8("\x01\xC4\xFE"), "☺─■");
    EXPECT_EQ(cp437::to_utf8(""), "");
}

TEST(Cp437Utf8, EveryByteRoundTripsThroughUtf8) {
    // Starts at 1 because zero is written as a space and would come back as 0x20.
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string text = cp437::to_utf8(byte);
        char32_t c = 0;
        ASSERT_EQ(cp437::decode_utf8(text, c), text.size()) << "byte " << b;
        EXPECT_EQ(cp437::from_unicode(c), static_cast<std::uint8_t>(b));
    }
}

// The input, how many of its bytes one call uses, and the character it gives.
struct Decode {
    std::string text;
    std::size_t used;
    char32_t c;
};

TEST(Cp437Utf8, Decode) {
    const std::vector<Decode> cases = {
        {"A", 1, U'A'},
        {"Ab", 1, U'A'},
        {"\xC3\xA4x", 2, U'ä'},
        {"\xE2\x94\x80", 3, 0x2500},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xEF\xBF\xBD", 3, 0xFFFD},
        // Malformed: one byte is used and stands for U+FFFD.
        {"\x80", 1, 0xFFFD},  // a continuation byte alone
        {"\xBF\x41", 1, 0xFFFD},
        {"\xC3", 1, 0xFFFD},  // cut short
        {"\xE2\x94", 1, 0xFFFD},
        {"\xC3\x41", 1, 0xFFFD},  // not followed by a continuation
        {"\xC0\xAF", 1, 0xFFFD},  // overlong '/'
        {"\xE0\x80\xAF", 1, 0xFFFD},
        {"\xF0\x80\x80\xAF", 1, 0xFFFD},
        {"\xED\xA0\x80", 1, 0xFFFD},      // a surrogate
        {"\xF4\x90\x80\x80", 1, 0xFFFD},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", 1, 0xFFFD},
        {"\xFF", 1, 0xFFFD},
    };
    for (const auto& d : cases) {
        char32_t c = 0;
        EXPECT_EQ(cp437::decode_utf8(d.text, c), d.used) << testing::PrintToString(d.text);
        EXPECT_EQ(c, d.c) << testing::PrintToString(d.text);
    }
}

// Zero is returned for empty input alone, so a loop has to test for the end itself.
TEST(Cp437Utf8, DecodeOfNothingUsesNothing) {
    char32_t c = U'x';
    EXPECT_EQ(cp437::decode_utf8("", c), 0u);
}

// The cut-short E2 94 gives two U+FFFD, one for each byte, and the z after it survives: seven
// bytes become six characters.
TEST(Cp437Utf8, MalformedTextDecodesToTheEndByteByByte) {
    const std::string text = "a\xC3\xA4\xE2\x94z\xFF";
    std::vector<char32_t> got;
    std::string_view rest = text;
    while (!rest.empty()) {
        char32_t c = 0;
        const std::size_t used = cp437::decode_utf8(rest, c);
        // Without this stop a decoder that used nothing would keep the loop running for ever.
        ASSERT_GT(used, 0u);
        got.push_back(c);
        rest.remove_prefix(used);
    }
    EXPECT_EQ(got, (std::vector<char32_t>{U'a', U'ä', 0xFFFD, 0xFFFD, U'z', 0xFFFD}));
}

TEST(Cp437Utf8, Append) {
    // The values sit on both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000.
    const std::vector<std::pair<char32_t, std::string>> cases = {
        {U'A', "A"},
        {0x0000, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {U'ä', "\xC3\xA4"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x2500, "\xE2\x94\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // Not characters: written as U+FFFD.
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [c, utf8] : cases) {
        // Starts with text already there, to show that it is added to and not replaced.
        std::string out = "x";
        cp437::append_utf8(out, c);
        EXPECT_EQ(out, "x" + utf8) << u(c);
    }
}

}  // namespace
