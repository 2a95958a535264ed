/*
 * Draws frames into a picture, finds what differs from the one before, lays the overlay over it
 * while it has something to show, and scales only the changed parts into the window's surface.
 * Scaling queues the rectangles it wrote in to_show_, and showing them is a separate step, so many
 * parts cost one update. When the surface changes size, the whole window is redrawn instead,
 * borders first and then band by band, over as many calls of redraw_whole as the time budget
 * needs. Changes that arrive meanwhile are noted per band and caught up at the end.
 */
#include "platform/sdl/window_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_host.h"
#include "platform/shared/picture_changes.h"

namespace platform::sdl {
namespace {

// A picture new all over.
PictureChanges all_of(const Picture& picture) {
    // One part covers the picture; marking it resized also makes put_changes restart a redraw that
    // is under way.
    PictureChanges all;
    all.parts[0] = {0, 0, picture.width(), picture.height()};
    all.count = 1;
    all.resized = true;
    return all;
}

}  // namespace

WindowScreen::WindowScreen(SDL_Window* window, TextLook text, const Colours& colours, Scaling scaling, Look look)
    : window_(window),
      text_(text),
      colours_(colours),
      scaling_(scaling),
      picture_(picture_to_draw()),
      next_picture_(picture_to_draw()),
      shown_(picture_to_draw()),
      overlay_(next_picture_.get()) {
    // Nothing shown yet: the first picture is new all over.
    picture_->resize(0, 0);
    shown_->resize(0, 0);
    scaler_.set_look(look);
    screenshot_scaler_.set_look(look);
    const SDL_Surface* target = SDL_GetWindowSurface(window_);
    // Without a surface there is nothing to draw to, so construction fails with SDL's reason.
    if (target == nullptr) throw NoDisplay(SDL_GetError());
    surface_w_ = target->w;
    surface_h_ = target->h;
}

void WindowScreen::window_size_in_pixels(int& w, int& h) const {
    w = h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
}

// Gives the picture's place in window coordinates, although it is worked out in surface pixels.
Rect WindowScreen::placement_in_window() const {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    Rect r = place_picture(surface_w_, surface_h_, scaling_);
    // The window's pixels can be finer than its coordinates (high density).
    if (surface_w_ > 0 && surface_h_ > 0 && (surface_w_ != win_w || surface_h_ != win_h)) {
        // Multiplying before dividing keeps the ratio from being cut to a whole number: with a
        // surface 1280 wide in a window of 640, x 320 becomes 320 * 640 / 1280 = 160.
        r.x = r.x * win_w / surface_w_;
        r.w = r.w * win_w / surface_w_;
        r.y = r.y * win_h / surface_h_;
        r.h = r.h * win_h / surface_h_;
    }
    return r;
}

// Scales one part of the source picture into the surface and returns the rectangle written, in
// surface pixels. The scaler answers relative to the placed picture, so its origin is added back.
// The caller locks the surface where needed and passes a placement that is not empty.
Rect WindowScreen::scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part) {
    const Picture& source = shown();
    scaler_.prepare(source.width(), source.height(), placed.w, placed.h);
    const SDL_PixelFormat* f = target->format;
    auto* base = static_cast<Uint8*>(target->pixels);
    const auto pitch = static_cast<std::size_t>(target->pitch);
    auto* origin = reinterpret_cast<std::uint32_t*>(base + static_cast<std::size_t>(placed.y) * pitch +
                                                    static_cast<std::size_t>(placed.x) * 4);
    // The scaler's pixels carry red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. A
    // surface laid out alike takes them directly, with its pitch counted in pixels rather than
    // bytes.
    if (f->BytesPerPixel == 4 && f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0) {
        const Rect written = scaler_.scale(source, part, origin, pitch / 4);
        return {placed.x + written.x, placed.y + written.y, written.w, written.h};
    }
    // Another layout: scaled beside, then each pixel converted.
    converted_.resize(static_cast<std::size_t>(placed.w) * placed.h);
    const Rect written = scaler_.scale(source, part, converted_.data(), static_cast<std::size_t>(placed.w));
    for (int y = written.y; y < written.y + written.h; ++y) {
        for (int x = written.x; x < written.x + written.w; ++x) {
            const std::uint32_t c = converted_[static_cast<std::size_t>(y) * placed.w + x];
            const Uint32 v =
                SDL_MapRGB(f, static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c));
            Uint8* at = base + static_cast<std::size_t>(placed.y + y) * pitch +
                        static_cast<std::size_t>(placed.x + x) * f->BytesPerPixel;
            std::memcpy(at, &v, f->BytesPerPixel);
        }
    }
    return {placed.x + written.x, placed.y + written.y, written.w, written.h};
}

void WindowScreen::refresh() {
    int w = 0, h = 0;
    window_size_in_pixels(w, h);
    if (w != surface_w_ || h != surface_h_) {
        start_redraw();
        return;
    }
    // With a redraw pending the surface may be only half drawn, and redraw_whole shows its own
    // steps; otherwise the pixels are still good and are merely shown again.
    if (!whole_pending_) SDL_UpdateWindowSurface(window_);
}

// Draws into the surface and queues what was written, showing nothing yet; show_scaled must
// follow.
void WindowScreen::scale_parts(SDL_Surface* target, const Rect* parts, int count) {
    const Rect placed = place_picture(surface_w_, surface_h_, scaling_);
    if (placed.w <= 0 || placed.h <= 0) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    for (int i = 0; i < count; ++i) {
        const Rect r = scale_to_window(target, placed, parts[i]);
        if (r.w > 0 && r.h > 0) to_show_.push_back({r.x, r.y, r.w, r.h});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

void WindowScreen::show_scaled() {
    // All at once: the display server is waited for once.
    if (!to_show_.empty()) SDL_UpdateWindowSurfaceRects(window_, to_show_.data(), static_cast<int>(to_show_.size()));
    to_show_.clear();
}

void WindowScreen::put_parts(SDL_Surface* target, const Rect* parts, int count) {
    scale_parts(target, parts, count);
    show_scaled();
}

// Only marks the work: the pixels are drawn by later calls of redraw_whole, which take up the
// surface's new size.
void WindowScreen::start_redraw() {
    whole_pending_ = true;
    redraw_started_ = false;
    redraw_band_ = 0;
}

void WindowScreen::begin_redraw(const SDL_Surface* target) {
    redraw_started_ = true;
    redraw_band_ = 0;
    surface_w_ = target->w;
    surface_h_ = target->h;
    // Every band is about to be drawn from the current picture, so earlier notes no longer matter.
    changed_since_.reset();
    // Black around the picture, in strips of rows, each a step of its own.
    const Rect placed = place_picture(surface_w_, surface_h_, scaling_);
    const SDL_Rect borders[] = {
        {0, 0, surface_w_, placed.y},
        {0, placed.y + placed.h, surface_w_, surface_h_ - placed.y - placed.h},
        {0, placed.y, placed.x, placed.h},
        {placed.x + placed.w, placed.y, surface_w_ - placed.x - placed.w, placed.h},
    };
    border_strips_.clear();
    for (const SDL_Rect& r : borders) {
        if (r.w <= 0 || r.h <= 0) continue;
        // A strip holds about BORDER_STRIP_PIXELS, but at least one row, or a very wide border
        // would never advance.
        const int rows = std::max(1, BORDER_STRIP_PIXELS / r.w);
        for (int y = r.y; y < r.y + r.h; y += rows)
            border_strips_.push_back({r.x, y, r.w, std::min(rows, r.y + r.h - y)});
    }
}

// Returns true once the whole window is drawn, false when the budget ran out or there was no
// surface. The strips left and redraw_band_ keep the position, so the next call goes on from
// there.
bool WindowScreen::redraw_whole(const std::function<Micros()>& now, Micros budget) {
    const Micros start = now();
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return false;
    // The surface changed size between steps, so what was drawn so far no longer fits and the
    // redraw begins anew.
    if (target->w != surface_w_ || target->h != surface_h_) redraw_started_ = false;
    if (!redraw_started_) begin_redraw(target);
    // What is drawn in this step is shown at its end.
    auto spent = [&] {
        if (now() - start < budget) return false;
        show_scaled();
        return true;
    };
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    while (!border_strips_.empty()) {
        SDL_Rect strip = border_strips_.back();
        border_strips_.pop_back();
        SDL_FillRect(target, &strip, black);
        to_show_.push_back(strip);
        if (spent()) return false;
    }
    const Picture& source = shown();
    // Rounded up, so a last band may be shorter: if bands had 8 rows, a picture of 20 would have
    // 3, the last with 4 rows.
    const int bands = (source.height() + CHANGE_BAND_ROWS - 1) / CHANGE_BAND_ROWS;
    while (redraw_band_ < bands) {
        const int y = redraw_band_ * CHANGE_BAND_ROWS;
        const Rect band{0, y, source.width(), std::min(CHANGE_BAND_ROWS, source.height() - y)};
        scale_parts(target, &band, 1);
        ++redraw_band_;
        // After the last band the budget is not asked, so the catching up below belongs to the
        // same step.
        if (redraw_band_ < bands && spent()) return false;
    }
    whole_pending_ = false;
    redraw_started_ = false;
    // What changed in the bands drawn before the last.
    Rect again[PICTURE_MAX_HEIGHT / CHANGE_BAND_ROWS];
    int count = 0;
    for (int b = 0; b < bands; ++b) {
        if (!changed_since_[static_cast<std::size_t>(b)]) continue;
        const int y = b * CHANGE_BAND_ROWS;
        again[count++] = {0, y, source.width(), std::min(CHANGE_BAND_ROWS, source.height() - y)};
    }
    changed_since_.reset();
    if (count > 0) scale_parts(target, again, count);
    show_scaled();
    return true;
}

void WindowScreen::show(const Frame& frame, bool cursor_on, Micros now) {
    // The first picture is drawn where it is kept: there is nothing to
    // compare it with.
    const bool first = picture_->width() == 0;
    Picture& next = first ? *picture_ : *next_picture_;
    draw_frame(frame, cursor_on, text_, colours_, next);
    // Over the picture only, after the surface is drawn: never into the game's.
    if (ghost_ != nullptr) ghost_->draw(frame, next);
    // This must come before take_changes brings picture_ up to date, because the copy has to match
    // what the window still shows.
    start_composing(now);
    put_changes(compose(first ? all_of(next) : take_changes(*picture_, next), now));
}

void WindowScreen::update_overlay(Micros now) {
    // The game's picture is unchanged here, so an empty set of changes goes in and only the
    // overlay can add to it.
    start_composing(now);
    put_changes(compose(PictureChanges{}, now));
}

void WindowScreen::start_composing(Micros now) {
    const Picture& game = *picture_;
    if (composing_ || !overlay_.over({game.width(), game.height()}, now)) return;
    // What the window shows, before the game's changes are taken.
    shown_->resize(game.width(), game.height());
    std::copy(game.pixels().begin(), game.pixels().end(), shown_->pixels().begin());
    composing_ = true;
}

PictureChanges WindowScreen::compose(const PictureChanges& changes, Micros now) {
    if (!composing_) return changes;
    const PictureChanges out = overlay_.compose(*picture_, changes, now, *shown_);
    // The last layer gone, the game's picture is what is shown again.
    composing_ = overlay_.over({picture_->width(), picture_->height()}, now);
    return out;
}

void WindowScreen::put_changes(const PictureChanges& changes) {
    if (changes.count == 0) return;
    // The window's first picture: all of it at once, in one showing.
    if (!drawn_) {
        start_redraw();
        // The clock stands at 0 and the budget is 1, so time never runs out and one call draws
        // everything. Should there be no surface, drawn_ stays false and the next changes try
        // again.
        drawn_ = redraw_whole([] { return Micros{0}; }, 1);
        return;
    }
    if (whole_pending_) {
        // A redraw under way: the bands it has drawn show the change later,
        // the others when it reaches them; a picture of another size starts
        // it again.
        if (changes.resized) start_redraw();
        for (int i = 0; i < changes.count; ++i) {
            const Rect& part = changes.parts[static_cast<std::size_t>(i)];
            // Marks each band the part touches: with bands of 8 rows, a part at y 10 with 10 rows
            // touches bands 1 and 2. After a restart redraw_band_ is 0, so none is marked.
            for (int b = part.y / CHANGE_BAND_ROWS; b * CHANGE_BAND_ROWS < part.y + part.h; ++b) {
                if (b < redraw_band_) changed_since_.set(static_cast<std::size_t>(b));
            }
        }
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (target->w != surface_w_ || target->h != surface_h_) {
        start_redraw();
        return;
    }
    put_parts(target, changes.parts.data(), changes.count);
}

// Taken from picture_, so the overlay's layers are left out, while a ghost drawn into the picture
// is included. Before the first picture it is a black image of the standard size.
std::vector<std::uint32_t> WindowScreen::picture_at_four_to_three(Size& size) {
    if (picture_->width() == 0) {
        size = {PICTURE_WIDTH, PICTURE_HEIGHT};
        return std::vector<std::uint32_t>(static_cast<std::size_t>(size.w) * size.h, BLACK);
    }
    size = shown_size(*picture_);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size.w) * size.h);
    // A scaler of its own leaves the window's prepared for the window's size.
    screenshot_scaler_.prepare(picture_->width(), picture_->height(), size.w, size.h);
    screenshot_scaler_.scale(*picture_, {0, 0, picture_->width(), picture_->height()}, out.data(),
                             static_cast<std::size_t>(size.w));
    return out;
}

}  // namespace platform::sdl
