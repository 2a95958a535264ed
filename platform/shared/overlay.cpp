/*
 * Lays the layers over the game's picture and reports which parts of the shown picture changed. A
 * compose marks, band by band, the columns the game changed and those a layer covers now or
 * covered last time, rebuilds these in a scratch picture and copies over only what differs. drawn_
 * carries the layers' areas from one compose to the next, so that a layer that goes is wiped. The
 * text layers take their box and their letters from the same lines, so what they draw stays within
 * their area.
 */
#include "platform/shared/overlay.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

// The part of r that lies on the picture, or an all-zero Rect when none does: x -4 with width 10
// becomes x 0 with width 6.
Rect clipped(const Rect& r, int width, int height) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    if (r.w <= 0 || r.h <= 0 || x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// The columns of each band of rows that must be composed anew.
struct Bands {
    int width, height;
    // Both ends are inclusive. An unmarked band keeps lo at the width and hi at -1, and hi < lo is
    // how the loops below skip it. The picture may not be taller than PICTURE_MAX_HEIGHT, or a
    // band's index would pass the arrays' end.
    std::array<int, PICTURE_MAX_HEIGHT / CHANGE_BAND_ROWS> lo, hi;
    Bands(int w, int h) : width(w), height(h) {
        lo.fill(w);
        hi.fill(-1);
    }
    int count() const { return (height + CHANGE_BAND_ROWS - 1) / CHANGE_BAND_ROWS; }
    // A band holds one span, so two marks in it also take in the columns between them: 0 to 9 and
    // 600 to 609 give 0 to 609.
    void mark(const Rect& r) {
        const Rect c = clipped(r, width, height);
        if (empty(c)) return;
        for (int b = c.y / CHANGE_BAND_ROWS; b * CHANGE_BAND_ROWS < c.y + c.h; ++b) {
            lo[static_cast<std::size_t>(b)] = std::min(lo[static_cast<std::size_t>(b)], c.x);
            hi[static_cast<std::size_t>(b)] = std::max(hi[static_cast<std::size_t>(b)], c.x + c.w - 1);
        }
    }
};

// x1 is the last column copied, but y1 is the row after the last.
void copy_part(const Picture& from, Picture& to, int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
        std::memcpy(to.row(y) + x0, from.row(y) + x0, static_cast<std::size_t>(x1 - x0 + 1) * 4);
}

// Only what differs from what is shown goes on: the bands' parts of the
// composed picture into the shown one, and the parts that changed.
PictureChanges put_differences(const Bands& bands, const Picture& composed, Picture& shown) {
    PictureChanges out;
    for (int b = 0; b < bands.count(); ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (bands.hi[i] < bands.lo[i]) continue;
        const int y0 = b * CHANGE_BAND_ROWS, y1 = std::min(y0 + CHANGE_BAND_ROWS, bands.height);
        // Both start just outside the span, on the far sides, so r stays below l when no row
        // differs and the band is left out.
        int l = bands.hi[i] + 1, r = bands.lo[i] - 1;
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* a = shown.row(y);
            const std::uint32_t* s = composed.row(y);
            for (int x = bands.lo[i]; x <= bands.hi[i]; ++x) {
                if (a[x] != s[x]) {
                    l = std::min(l, x);
                    break;
                }
            }
            for (int x = bands.hi[i]; x >= bands.lo[i]; --x) {
                if (a[x] != s[x]) {
                    r = std::max(r, x);
                    break;
                }
            }
        }
        if (r < l) continue;
        copy_part(composed, shown, l, r, y0, y1);
        out.parts[static_cast<std::size_t>(out.count++)] = {l, y0, r - l + 1, y1 - y0};
    }
    return out;
}

// Red and blue are scaled in one product and green in another, so that no channel runs into its
// neighbour; keep is at most 256. With 64, 0xAA becomes 0x2A (170 * 64 / 256, rounded down).
std::uint32_t darken(std::uint32_t c, int keep) {
    const auto k = static_cast<std::uint32_t>(keep);
    return 0xFF000000u | ((((c & 0xFF00FFu) * k) >> 8) & 0xFF00FFu) | ((((c & 0xFF00u) * k) >> 8) & 0xFF00u);
}

constexpr int GLYPH_W = 8;
constexpr int GLYPH_H = 16;

}  // namespace

void Overlay::add(const OverlayLayer& layer) {
    layers_.push_back(&layer);
    drawn_.push_back({});
    areas_.push_back({});
}

bool Overlay::over(Size picture, Micros now) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // A layer that has just gone still counts, as its pixels stay in the shown picture until a
        // compose wipes them.
        if (!empty(drawn_[i]) || !empty(clipped(layers_[i]->area(picture, now), picture.w, picture.h))) return true;
    }
    return false;
}

PictureChanges Overlay::compose(const Picture& game, const PictureChanges& changes, Micros now, Picture& shown) {
    const int width = game.width(), height = game.height();
    const Size size{width, height};
    // After a change of size there is nothing to compare with, so the whole picture is copied and
    // reported; drawn_ is still set, for the next compose to wipe by.
    if (changes.resized || shown.width() != width || shown.height() != height) {
        shown.resize(width, height);
        std::copy(game.pixels().begin(), game.pixels().end(), shown.pixels().begin());
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            drawn_[i] = clipped(layers_[i]->area(size, now), width, height);
            if (!empty(drawn_[i])) layers_[i]->draw(shown, now);
        }
        PictureChanges all;
        all.parts[0] = {0, 0, width, height};
        all.count = 1;
        all.resized = true;
        return all;
    }
    bool layered = false;
    std::vector<Rect>& areas = areas_;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        areas[i] = clipped(layers_[i]->area(size, now), width, height);
        layered = layered || !empty(areas[i]) || !empty(drawn_[i]);
    }
    if (!layered) {
        // Nothing over the picture: the game's changes are the shown ones.
        for (int i = 0; i < changes.count; ++i) {
            const Rect& p = changes.parts[static_cast<std::size_t>(i)];
            copy_part(game, shown, p.x, p.x + p.w - 1, p.y, p.y + p.h);
        }
        return changes;
    }
    Bands bands(width, height);
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        bands.mark(areas[i]);
        // Where a layer was before, the game's pixels must come back, even if the game changed
        // nothing there.
        bands.mark(drawn_[i]);
    }
    for (int i = 0; i < changes.count; ++i) bands.mark(changes.parts[static_cast<std::size_t>(i)]);
    if (scratch_ == nullptr) {
        own_scratch_ = picture_to_draw();
        scratch_ = own_scratch_.get();
    }
    Picture& scratch = *scratch_;
    scratch.resize(width, height);
    for (int b = 0; b < bands.count(); ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (bands.hi[i] < bands.lo[i]) continue;
        // Layers may blend with what is under them, so they need the game's own pixels: drawn
        // straight onto shown, a message box would darken again at each compose.
        copy_part(game, scratch, bands.lo[i], bands.hi[i], b * CHANGE_BAND_ROWS,
                  std::min((b + 1) * CHANGE_BAND_ROWS, height));
    }
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (!empty(areas[i])) layers_[i]->draw(scratch, now);
        drawn_[i] = areas[i];
    }
    return put_differences(bands, scratch, shown);
}

std::vector<std::string> Messages::lines(Micros now) const {
    std::vector<std::string> shown;
    if (!lasting_.empty()) shown.push_back(lasting_);
    if (!note_.empty() && now < note_until_) shown.push_back(note_);
    return shown;
}

namespace {

// A box of lines of text in a corner of the picture (the top right, or the
// bottom left), a line too long for the picture cut at its edge.
Rect text_box(Size picture, const std::vector<std::string>& lines, bool bottom_left, int margin, int padding) {
    if (lines.empty()) return {};
    std::size_t longest = 0;
    for (const std::string& line : lines) longest = std::max(longest, line.size());
    // On a 640-pixel picture with margin 8 and padding 4 there is room for (640 - 16 - 8) / 8 = 77
    // columns.
    const int room = std::max(0, (picture.w - 2 * margin - 2 * padding) / GLYPH_W);
    const int columns = std::min(static_cast<int>(longest), room);
    const int w = columns * GLYPH_W + 2 * padding;
    const int h = static_cast<int>(lines.size()) * GLYPH_H + 2 * padding;
    const Rect box =
        bottom_left ? Rect{margin, picture.h - margin - h, w, h} : Rect{picture.w - margin - w, margin, w, h};
    return clipped(box, picture.w, picture.h);
}

// The lines in the VGA font on the box, which darkens what lies under it.
void draw_text_box(Picture& picture, const Rect& box, const std::vector<std::string>& lines, int padding, int box_keeps,
                   std::uint32_t colour) {
    if (empty(box)) return;
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::uint32_t* row = picture.row(y);
        for (int x = box.x; x < box.x + box.w; ++x) row[x] = darken(row[x], box_keeps);
    }
    const auto& font = font::vga16();
    // Worked back from the box, so the text is cut where text_box cut it.
    const int columns = (box.w - 2 * padding) / GLYPH_W;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int top = box.y + padding + static_cast<int>(n) * GLYPH_H;
        for (int line = 0; line < GLYPH_H && top + line < box.y + box.h; ++line) {
            std::uint32_t* row = picture.row(top + line);
            for (int c = 0; c < columns && c < static_cast<int>(lines[n].size()); ++c) {
                // The cast keeps codes above 127 from becoming negative indexes where char is
                // signed.
                const std::uint8_t bits = font[static_cast<std::uint8_t>(lines[n][static_cast<std::size_t>(c)])]
                                              [static_cast<std::size_t>(line)];
                const int left = box.x + padding + c * GLYPH_W;
                for (int x = 0; x < GLYPH_W; ++x)
                    if (bits & (0x80 >> x)) row[left + x] = colour;
            }
        }
    }
}

}  // namespace

Rect Messages::area(Size picture, Micros now) const {
    // The same test as in lines(), made without building them: at now == note_until_ the note is
    // already gone.
    if (lasting_.empty() && (note_.empty() || now >= note_until_)) return {};
    return text_box(picture, lines(now), false, MARGIN, PADDING);
}

void Messages::draw(Picture& picture, Micros now) const {
    const Rect box = area({picture.width(), picture.height()}, now);
    draw_text_box(picture, box, lines(now), PADDING, BOX_KEEPS, TEXT);
}

void Splits::observe(const Frame& frame) {
    if (lines_.empty() || frame.text == nullptr) return;
    if (frame.graphics != nullptr) {
        lines_.clear();
        return;
    }
    // The first text frame after set() fixes the count of clears; from then on a different count
    // means the screen was cleared, and the lines go.
    if (!anchored_) {
        anchored_ = true;
        screen_ = frame.text->clears();
    } else if (frame.text->clears() != screen_) {
        lines_.clear();
    }
}

Rect Splits::area(Size picture, Micros) const {
    return text_box(picture, lines_, true, Messages::MARGIN, Messages::PADDING);
}

void Splits::draw(Picture& picture, Micros now) const {
    draw_text_box(picture, area({picture.width(), picture.height()}, now), lines_, Messages::PADDING,
                  Messages::BOX_KEEPS, TEXT);
}

}  // namespace platform
