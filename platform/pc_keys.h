#pragma once
// The PC keyboard's scan codes: what the second character of an extended
// key is (arrows, function keys, Alt+letter).

#include <array>
#include <cstdint>

namespace platform::pc_keys {

constexpr std::uint8_t UP = 72;
constexpr std::uint8_t DOWN = 80;
constexpr std::uint8_t LEFT = 75;
constexpr std::uint8_t RIGHT = 77;
constexpr std::uint8_t HOME = 71;
constexpr std::uint8_t END = 79;
constexpr std::uint8_t PGUP = 73;
constexpr std::uint8_t PGDN = 81;
constexpr std::uint8_t INS = 82;
constexpr std::uint8_t DEL = 83;

// F1 to F10 are 59 to 68; F11 and F12 came later and are 133 and 134.
constexpr std::uint8_t function_key(int n) { return static_cast<std::uint8_t>(n <= 10 ? 58 + n : 122 + n); }

// The scan codes of the letter keys, a to z, by the letter they type.
constexpr std::array<std::uint8_t, 26> LETTER_SCAN{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace platform::pc_keys
