#pragma once
// The walk of a flood fill over the rows, written once for every way of
// looking at 64 pixels at a time (the lanes: fill_lanes.h).
//
// The region is the 4-connected pixels that are not of the border colour.
// A span is a run of a row already painted whose neighbours in the row
// above or below (dy) are still to be looked at. From a span the walk goes
// on from row to row for as long as the run goes on, painting each run as
// it finds it in one pass of 64 pixels at a time, so that a region such as
// a track's costs a step a row and run. The other runs it meets, and the
// parts of a run that reach past the span it came from (they may lead
// back), wait on a stack; a part is not put there when the row it would
// look at holds nothing open under it.
//
// Where painting leaves pixels that still look like the region (a pattern,
// or a colour other than the border's), the walk also marks what it has
// painted, a bit a pixel, in marks that belong to one fill: a row's marks
// are cleared when the fill first comes to it.
//
// Only for the fill's own files: it is compiled once for each set of lanes,
// the wider ones in files built for the machines that have them, so it
// uses nothing that another file could share with it (flood_fill.cpp
// checks that the size is the surface's).

#include <cstddef>
#include <cstdint>

namespace platform::fill_walk {

constexpr int W = 640;
constexpr int H = 480;
constexpr int WORDS = W / 64;  // a row in words of 64 pixels
static_assert(W % 64 == 0, "a row is whole words");
constexpr std::uint64_t ALL = ~std::uint64_t{0};

struct Span {
    std::int16_t x1, x2, y, dy;
};
struct SpanRoom {
    Span* spans;
    std::size_t capacity;
};

// One fill: the picture, what it paints, and the work space it uses.
struct Job {
    std::uint8_t* pixels;
    std::uint8_t border;
    const std::uint8_t* paint;  // what row y paints, 64 pixels' worth from paint + 64 * (y & 7)
    std::uint64_t* marks;       // WORDS a row
    std::uint32_t* marks_fill;  // the fill each row's marks belong to
    std::uint32_t fill;
    SpanRoom room;
    SpanRoom (*grow)(void* owner);  // a stack twice as deep, the spans kept
    void* owner;
};

template <class Lanes, bool MARKS>
class Walk {
public:
    explicit Walk(const Job& job) : job_(job), border_(job.border) {}

    // Paints the region of (x, y), an open pixel.
    [[gnu::always_inline]] inline void run(int x, int y) const {
        Stack stack{job_.room.spans, 0, job_.room.capacity};
        Row row = row_at(y);
        std::uint64_t m = stops(row, x >> 6);
        const int l = run_start(row, x, m);
        if ((l >> 6) != (x >> 6)) m = stops(row, l >> 6);
        const int e = paint_run(row, l, m);
        push(stack, y, l, e - 1, 1);
        Span s{static_cast<std::int16_t>(l), static_cast<std::int16_t>(e - 1), static_cast<std::int16_t>(y), -1};
        for (;;) {
            walk(stack, s.y, s.x1, s.x2, s.dy);
            if (stack.depth == 0) return;
            s = stack.spans[--stack.depth];
        }
    }

private:
    using Paint = typename Lanes::Paint;

    // A row as the fill sees it.
    struct Row {
        std::uint8_t* px;
        std::uint64_t* marks;
        int y;
        bool fresh;  // its marks were just cleared: none to read
    };
    struct Stack {
        Span* spans;
        std::size_t depth, capacity;
    };

    [[gnu::always_inline]] inline Row row_at(int y) const {
        Row r{job_.pixels + static_cast<std::size_t>(y) * W, job_.marks + static_cast<std::size_t>(y) * WORDS, y,
              false};
        if (MARKS && job_.marks_fill[y] != job_.fill) {
            job_.marks_fill[y] = job_.fill;
            for (int w = 0; w < WORDS; ++w) r.marks[w] = 0;
            r.fresh = true;
        }
        return r;
    }

    // The pixels of word w the fill may not enter: the border, and what
    // it has painted where that still looks like the region.
    [[gnu::always_inline]] inline std::uint64_t stops(const Row& r, int w) const {
        std::uint64_t m = Lanes::equal(r.px + 64 * w, border_);
        if (MARKS && !r.fresh) m |= r.marks[w];
        return m;
    }
    [[gnu::always_inline]] inline void mark(const Row& r, int w, std::uint64_t bits) const {
        r.marks[w] = r.fresh ? bits : r.marks[w] | bits;
    }

    [[gnu::always_inline]] inline void push(Stack& s, int y, int x1, int x2, int dy) const {
        if (s.depth == s.capacity) {
            const SpanRoom room = job_.grow(job_.owner);
            s.spans = room.spans;
            s.capacity = room.capacity;
        }
        s.spans[s.depth++] = Span{static_cast<std::int16_t>(x1), static_cast<std::int16_t>(x2),
                                  static_cast<std::int16_t>(y), static_cast<std::int16_t>(dy)};
    }

    // Whether any pixel of a..b is still open.
    [[gnu::always_inline]] inline bool any_open(const Row& r, int a, int b) const {
        int w = a >> 6;
        std::uint64_t open = ~stops(r, w) & (ALL << (a & 63));
        for (; w < b >> 6; open = ~stops(r, ++w))
            if (open != 0) return true;
        return (open & ((std::uint64_t{2} << (b & 63)) - 1)) != 0;
    }

    // The first pixel of the run that reaches open pixel x from the left;
    // m: the stops of x's word.
    [[gnu::always_inline]] inline int run_start(const Row& r, int x, std::uint64_t m) const {
        int w = x >> 6;
        std::uint64_t below = m & ~(ALL << (x & 63));
        while (below == 0) {
            if (w == 0) return 0;
            below = stops(r, --w);
        }
        return (w << 6) + 64 - __builtin_clzll(below);
    }

    // The first open pixel from x on, past limit if there is none up to it;
    // m: the stops of x's word.
    [[gnu::always_inline]] inline int next_open(const Row& r, int x, int limit, std::uint64_t m) const {
        int w = x >> 6;
        std::uint64_t open = ~m & (ALL << (x & 63));
        while (open == 0) {
            if (++w << 6 > limit) return limit + 1;
            open = ~stops(r, w);
        }
        return (w << 6) + __builtin_ctzll(open);
    }

    // Paints the run from open pixel l to its end and gives the end, the
    // first stop after it (W at the row's end). m: the stops of l's word;
    // on return those of the end's word, the run painted included.
    [[gnu::always_inline]] inline int paint_run(const Row& r, int l, std::uint64_t& m) const {
        const Paint paint(job_.paint + 64 * (r.y & 7));
        int w = l >> 6;
        std::uint64_t from = ALL << (l & 63);
        if ((m & from) == 0) {
            paint.some(r.px + 64 * w, from);
            if (MARKS) mark(r, w, from);
            // Whole words while nothing stops the run.
            for (;;) {
                if (++w == WORDS) return W;
                if (Lanes::any_equal(r.px + 64 * w, border_) || (MARKS && !r.fresh && r.marks[w] != 0)) break;
                paint.full(r.px + 64 * w);
                if (MARKS) r.marks[w] = ALL;
            }
            m = stops(r, w);
            from = ALL;
        }
        const std::uint64_t stop = m & from;
        const std::uint64_t run = from & ((stop & (0 - stop)) - 1);  // up to the first stop
        paint.some(r.px + 64 * w, run);
        if (MARKS) mark(r, w, run);
        m |= run;
        return (w << 6) + __builtin_ctzll(stop);
    }

    // From row y's painted x1..x2 on to the rows beyond it in direction dy,
    // for as long as a run goes on under the last.
    [[gnu::always_inline]] inline void walk(Stack& stack, int y, int x1, int x2, int dy) const {
        Row parent = row_at(y);
        for (;;) {
            const int ny = y + dy;
            if (static_cast<unsigned>(ny) >= static_cast<unsigned>(H)) return;
            Row row = row_at(ny);
            std::uint64_t m = stops(row, x1 >> 6);
            int l;
            if (((m >> (x1 & 63)) & 1) == 0) {
                // The run through x1 may reach left of the span: its part
                // there is looked at from the other side too.
                l = run_start(row, x1, m);
                if (l < x1 && any_open(parent, l, x1 - 1)) push(stack, ny, l, x1 - 1, -dy);
            } else {
                l = next_open(row, x1, x2, m);
                if (l > x2) return;
            }
            if ((l >> 6) != (x1 >> 6)) m = stops(row, l >> 6);
            paint_runs(stack, parent, row, l, x2, m, dy);
            x1 = l;
            y = ny;
            parent = row;
            parent.fresh = false;
        }
    }

    // Paints the runs of the row from open pixel l that start under the
    // span ..x2, each but the last left on the stack; the last one's first
    // pixel is l and its last x2 on return.
    [[gnu::always_inline]] inline void paint_runs(Stack& stack, const Row& parent, const Row& row, int& l, int& x2,
                                                  std::uint64_t m, int dy) const {
        for (;;) {
            const int e = paint_run(row, l, m);
            if (e > x2 + 1 && any_open(parent, x2 + 1, e - 1)) push(stack, row.y, x2 + 1, e - 1, -dy);
            int n = x2 + 1;
            if (e < x2) n = next_open(row, e + 1, x2, (e + 1) >> 6 == e >> 6 ? m : stops(row, (e + 1) >> 6));
            if (n > x2) {
                x2 = e - 1;
                return;
            }
            push(stack, row.y, l, e - 1, dy);
            if ((n >> 6) != (e >> 6)) m = stops(row, n >> 6);
            l = n;
        }
    }

    const Job& job_;
    const typename Lanes::Colour border_;
};

// The walk with the lanes of one file: marks says whether it marks what it
// paints. Each file of lanes has one (fill_lanes_*.cpp).
using WalkFunction = void (*)(const Job& job, int x, int y, bool marks);
void walk_avx2(const Job& job, int x, int y, bool marks);
void walk_avx512(const Job& job, int x, int y, bool marks);

template <class Lanes>
void walk_with(const Job& job, int x, int y, bool marks) {
    if (marks) Walk<Lanes, true>(job).run(x, y);
    else Walk<Lanes, false>(job).run(x, y);
}

}  // namespace platform::fill_walk
