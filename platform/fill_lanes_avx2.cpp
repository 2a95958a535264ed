// The fill's lanes for machines with AVX2: 32 pixels an instruction. This
// file is built for AVX2 and only used where the machine has it
// (flood_fill.cpp asks); everything in it is its own.

#include <immintrin.h>

#include "platform/flood_walk.h"

namespace platform::fill_walk {
namespace {

// Has the same members as BaseLanes, but takes the 64 pixels as two halves of 32. Loads and stores
// are unaligned, so pointers need no alignment, only 64 accessible bytes.
struct Avx2Lanes {
    [[gnu::always_inline]] static inline __m256i load(const std::uint8_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    struct Colour {
        explicit Colour(std::uint8_t c) : v(_mm256_set1_epi8(static_cast<char>(c))) {}
        __m256i v;
    };
    [[gnu::always_inline]] static inline std::uint64_t equal(const std::uint8_t* px, const Colour& c) {
        const __m256i b = c.v;
        // movemask returns an int, negative when pixel 31 matches; the cast stops its sign from
        // filling bits 32-63 when the halves are joined.
        const auto lo = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load(px), b)));
        const auto hi = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(load(px + 32), b)));
        return lo | std::uint64_t{hi} << 32;
    }
    [[gnu::always_inline]] static inline bool any_equal(const std::uint8_t* px, const Colour& c) {
        const __m256i b = c.v;
        const __m256i e = _mm256_or_si256(_mm256_cmpeq_epi8(load(px), b), _mm256_cmpeq_epi8(load(px + 32), b));
        // testz gives 1 when every bit is zero, that is, when no pixel matched.
        return !_mm256_testz_si256(e, e);
    }

    class Paint {
    public:
        [[gnu::always_inline]] explicit Paint(const std::uint8_t* bytes) : lo_(load(bytes)), hi_(load(bytes + 32)) {}
        [[gnu::always_inline]] void full(std::uint8_t* px) const {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(px), lo_);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(px + 32), hi_);
        }
        // All 64 bytes are read and written back, the unchosen ones with their old values.
        [[gnu::always_inline]] void some(std::uint8_t* px, std::uint64_t bits) const {
            auto* p = reinterpret_cast<__m256i*>(px);
            _mm256_storeu_si256(p, _mm256_blendv_epi8(load(px), lo_, bytes_of(static_cast<std::uint32_t>(bits))));
            _mm256_storeu_si256(
                p + 1, _mm256_blendv_epi8(load(px + 32), hi_, bytes_of(static_cast<std::uint32_t>(bits >> 32))));
        }

    private:
        // Byte k all ones where bit k is set.
        [[gnu::always_inline]] static __m256i bytes_of(std::uint32_t bits) {
            // The shuffle works within each 16-byte half, yet indices 2 and 3 reach their bytes
            // because set1_epi32 repeats all four in both halves.
            const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2,
                                                    2, 3, 3, 3, 3, 3, 3, 3, 3);
            const __m256i pick = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ull));
            const __m256i v = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(bits)), spread);
            // With only bit 10 set, byte 1 of bits is 0x04 and is copied to bytes 8-15; only byte
            // 10 has 0x04 in pick, so it alone becomes 0xFF.
            return _mm256_cmpeq_epi8(_mm256_and_si256(v, pick), pick);
        }

        __m256i lo_, hi_;
    };
};

}  // namespace

// Avx2Lanes is local to this file, so this instantiation of walk_with is too, and the linker
// cannot share its AVX2 code with other files.
void walk_avx2(const Job& job, int x, int y, bool marks) { walk_with<Avx2Lanes>(job, x, y, marks); }

}  // namespace platform::fill_walk
