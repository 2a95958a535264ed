// The fill's lanes for machines with AVX-512 (its byte instructions): 64
// pixels an instruction, and a store that paints only the pixels chosen.
// This file is built for AVX-512 and only used where the machine has it
// (flood_fill.cpp asks); everything in it is its own.

#include <immintrin.h>

#include "platform/flood_walk.h"

namespace platform::fill_walk {
namespace {

struct Avx512Lanes {
    struct Colour {
        explicit Colour(std::uint8_t c) : v(_mm512_set1_epi8(static_cast<char>(c))) {}
        __m512i v;
    };
    [[gnu::always_inline]] static inline std::uint64_t equal(const std::uint8_t* px, const Colour& c) {
        return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(px), c.v);
    }
    [[gnu::always_inline]] static inline bool any_equal(const std::uint8_t* px, const Colour& c) {
        return equal(px, c) != 0;
    }

    class Paint {
    public:
        [[gnu::always_inline]] explicit Paint(const std::uint8_t* bytes) : v_(_mm512_loadu_si512(bytes)) {}
        [[gnu::always_inline]] void full(std::uint8_t* px) const { _mm512_storeu_si512(px, v_); }
        [[gnu::always_inline]] void some(std::uint8_t* px, std::uint64_t bits) const {
            _mm512_mask_storeu_epi8(px, bits, v_);
        }

    private:
        __m512i v_;
    };
};

}  // namespace

void walk_avx512(const Job& job, int x, int y, bool marks) { walk_with<Avx512Lanes>(job, x, y, marks); }

}  // namespace platform::fill_walk
