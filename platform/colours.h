#pragma once
// The sixteen colour indices of the graphics surface by their BGI names.

#include <cstdint>

namespace platform::colours {

constexpr std::uint16_t BLACK = 0;
constexpr std::uint16_t BLUE = 1;
constexpr std::uint16_t GREEN = 2;
constexpr std::uint16_t CYAN = 3;
constexpr std::uint16_t RED = 4;
constexpr std::uint16_t MAGENTA = 5;
constexpr std::uint16_t BROWN = 6;
constexpr std::uint16_t LIGHTGRAY = 7;
constexpr std::uint16_t DARKGRAY = 8;
constexpr std::uint16_t LIGHTBLUE = 9;
constexpr std::uint16_t LIGHTGREEN = 10;
constexpr std::uint16_t LIGHTCYAN = 11;
constexpr std::uint16_t LIGHTRED = 12;
constexpr std::uint16_t LIGHTMAGENTA = 13;
constexpr std::uint16_t YELLOW = 14;
constexpr std::uint16_t WHITE = 15;

}  // namespace platform::colours
