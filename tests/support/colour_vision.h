#pragma once
// How colours look to a player with a colour-vision deficiency, and how far
// apart two colours look: the simulation of Machado, Oliveira and Fernandes
// (2009) at full severity on linear sRGB, and the CIE 1976 colour
// difference in L*a*b* under D65.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace colour_vision {

enum class Deficiency { Deuteranopia, Protanopia, Tritanopia };

using Matrix = std::array<std::array<double, 3>, 3>;

inline const Matrix& matrix(Deficiency d) {
    static const Matrix deuteranopia = {
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
    static const Matrix protanopia = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
    static const Matrix tritanopia = {
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
    switch (d) {
        case Deficiency::Deuteranopia: return deuteranopia;
        case Deficiency::Protanopia: return protanopia;
        case Deficiency::Tritanopia: break;
    }
    return tritanopia;
}

// Linear RGB, each 0 to 1.
using Linear = std::array<double, 3>;

inline Linear linear(std::uint32_t rgb) {
    Linear out{};
    for (int i = 0; i < 3; ++i) {
        const double c = ((rgb >> (16 - 8 * i)) & 0xFF) / 255.0;
        out[static_cast<std::size_t>(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return out;
}

inline Linear simulate(Deficiency d, const Linear& c) {
    const Matrix& m = matrix(d);
    Linear out{};
    for (std::size_t i = 0; i < 3; ++i) {
        out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    }
    return out;
}

inline std::array<double, 3> lab(const Linear& c) {
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// The difference of two colours as seen with normal vision.
inline double difference(const Linear& a, const Linear& b) {
    const auto la = lab(a), lb = lab(b);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

// The difference of two 0xRRGGBB colours as a player with the deficiency sees them.
inline double seen_difference(Deficiency d, std::uint32_t a, std::uint32_t b) {
    return difference(simulate(d, linear(a)), simulate(d, linear(b)));
}

inline double normal_difference(std::uint32_t a, std::uint32_t b) { return difference(linear(a), linear(b)); }

}  // namespace colour_vision
