#pragma once
// How the fill looks at 64 pixels at a time and paints some of them: the
// lanes every machine has, SSE2 where the compiler targets it, and plain
// 64-bit words elsewhere (the browser's build). Wider ones for the
// machines that have them are in fill_lanes_avx2.cpp and
// fill_lanes_avx512.cpp.
//
// Colour(c): a colour to look for; equal(px, c): bit k set where px[k] is
// c; any_equal(px, c): whether any is. Paint(bytes): the 64 bytes a row
// paints; full(px) paints all 64 pixels, some(px, bits) those whose bit is
// set.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::fill_walk {

#if defined(__SSE2__)

struct BaseLanes {
    struct Colour {
        explicit Colour(std::uint8_t c) : v(_mm_set1_epi8(static_cast<char>(c))) {}
        __m128i v;
    };
    [[gnu::always_inline]] static inline std::uint64_t equal(const std::uint8_t* px, const Colour& c) {
        const __m128i b = c.v;
        auto bits16 = [&](int k) -> std::uint64_t {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * k));
            return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(p, b)));
        };
        return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
    }
    [[gnu::always_inline]] static inline bool any_equal(const std::uint8_t* px, const Colour& c) {
        const __m128i b = c.v;
        auto eq = [&](int k) {
            return _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 16 * k)), b);
        };
        return _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(eq(0), eq(1)), _mm_or_si128(eq(2), eq(3)))) != 0;
    }

    class Paint {
    public:
        [[gnu::always_inline]] explicit Paint(const std::uint8_t* bytes) {
            for (int k = 0; k < 4; ++k) v_[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        }
        [[gnu::always_inline]] void full(std::uint8_t* px) const {
            for (int k = 0; k < 4; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(px + 16 * k), v_[k]);
        }
        [[gnu::always_inline]] void some(std::uint8_t* px, std::uint64_t bits) const {
            // Each byte picks its bit: bytes 0-7 of a 16 from the low byte
            // of its 16 bits, bytes 8-15 from the high one.
            const __m128i pick = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
            for (int k = 0; k < 4; ++k) {
                const auto sixteen = static_cast<std::uint16_t>(bits >> (16 * k));
                if (sixteen == 0) continue;
                __m128i e = _mm_set1_epi16(static_cast<short>(sixteen));
                e = _mm_unpacklo_epi8(e, e);
                e = _mm_shufflehi_epi16(_mm_shufflelo_epi16(e, 0x00), 0x55);
                const __m128i mask = _mm_cmpeq_epi8(_mm_and_si128(e, pick), pick);
                auto* p = reinterpret_cast<__m128i*>(px + 16 * k);
                _mm_storeu_si128(p,
                                 _mm_or_si128(_mm_and_si128(mask, v_[k]), _mm_andnot_si128(mask, _mm_loadu_si128(p))));
            }
        }

    private:
        __m128i v_[4];
    };
};

#else

struct BaseLanes {
    static constexpr std::uint64_t BYTES_01 = 0x0101010101010101ull;
    static constexpr std::uint64_t BYTES_80 = 0x8080808080808080ull;

    struct Colour {
        explicit Colour(std::uint8_t c) : eight(BYTES_01 * c) {}
        std::uint64_t eight;  // eight pixels of it
    };
    // Eight at a time: a byte's top bit set where it equals c, then the
    // eight top bits gathered into one byte.
    static std::uint64_t equal(const std::uint8_t* px, const Colour& c) {
        std::uint64_t bits = 0;
        for (int k = 0; k < 8; ++k) {
            std::uint64_t v;
            std::memcpy(&v, px + 8 * k, 8);
            v ^= c.eight;  // a zero byte where a pixel of colour c is
            const std::uint64_t zero = ~(((v & ~BYTES_80) + ~BYTES_80) | v) & BYTES_80;
            bits |= ((zero >> 7) * 0x0102040810204080ull >> 56) << (8 * k);
        }
        return bits;
    }
    static bool any_equal(const std::uint8_t* px, const Colour& c) { return equal(px, c) != 0; }

    class Paint {
    public:
        explicit Paint(const std::uint8_t* bytes) : bytes_(bytes) {}
        void full(std::uint8_t* px) const { std::memcpy(px, bytes_, 64); }
        void some(std::uint8_t* px, std::uint64_t bits) const {
            for (int k = 0; k < 8; ++k) {
                const std::uint64_t eight = (bits >> (8 * k)) & 0xFF;
                if (eight == 0) continue;
                // Byte i keeps bit i of the eight, then each kept bit
                // becomes a whole byte.
                const std::uint64_t kept = (eight * BYTES_01) & 0x8040201008040201ull;
                const std::uint64_t mask = ((((kept + ~BYTES_80) | kept) & BYTES_80) >> 7) * 0xFF;
                std::uint64_t old, paint;
                std::memcpy(&old, px + 8 * k, 8);
                std::memcpy(&paint, bytes_ + 8 * k, 8);
                const std::uint64_t v = (paint & mask) | (old & ~mask);
                std::memcpy(px + 8 * k, &v, 8);
            }
        }

    private:
        const std::uint8_t* bytes_;
    };
};

#endif

}  // namespace platform::fill_walk
