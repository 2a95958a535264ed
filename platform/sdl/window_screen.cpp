#include "platform/sdl/window_screen.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "platform/picture_changes.h"
#include "platform/sdl/sdl_host.h"

namespace platform::sdl {

WindowScreen::WindowScreen(SDL_Window* window)
    : window_(window), picture_(std::make_unique<Picture>()), next_picture_(std::make_unique<Picture>()) {
    picture_->fill(BLACK);
    picture_surface_ = SDL_CreateRGBSurfaceWithFormatFrom(picture_->data(), PICTURE_WIDTH, PICTURE_HEIGHT, 32,
                                                          PICTURE_WIDTH * 4, SDL_PIXELFORMAT_ARGB8888);
    window_surface_ = SDL_GetWindowSurface(window_);
    if (picture_surface_ == nullptr || window_surface_ == nullptr) {
        std::string why = SDL_GetError();
        if (picture_surface_ != nullptr) SDL_FreeSurface(picture_surface_);
        throw NoDisplay(why);
    }
}

WindowScreen::~WindowScreen() { SDL_FreeSurface(picture_surface_); }

bool WindowScreen::surface_is_new(const SDL_Surface* target) const {
    return target != window_surface_ || target->w != surface_w_ || target->h != surface_h_;
}

Rect WindowScreen::placement_in_window() const {
    int win_w = 0, win_h = 0;
    SDL_GetWindowSize(window_, &win_w, &win_h);
    Rect r = place_picture(surface_w_, surface_h_);
    // The window's pixels can be finer than its coordinates (high density).
    if (surface_w_ > 0 && surface_h_ > 0 && (surface_w_ != win_w || surface_h_ != win_h)) {
        r.x = r.x * win_w / surface_w_;
        r.w = r.w * win_w / surface_w_;
        r.y = r.y * win_h / surface_h_;
        r.h = r.h * win_h / surface_h_;
    }
    return r;
}

void WindowScreen::scale_to_window(SDL_Surface* target, const Rect& placed, const Rect& part) {
    const int scale = placed.w / PICTURE_WIDTH;
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel != 4 || scale < 1 || placed.w != PICTURE_WIDTH * scale) {
        SDL_Rect src{0, 0, PICTURE_WIDTH, PICTURE_HEIGHT};
        SDL_Rect dst{placed.x, placed.y, placed.w, placed.h};
        SDL_BlitScaled(picture_surface_, &src, target, &dst);
        return;
    }
    const bool same_layout = f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0;
    const auto pitch = static_cast<std::size_t>(target->pitch);
    auto* base = static_cast<Uint8*>(target->pixels);
    const std::size_t row_bytes = static_cast<std::size_t>(part.w * scale) * 4;
    for (int y = part.y; y < part.y + part.h; ++y) {
        Uint8* first = base + static_cast<std::size_t>(placed.y + y * scale) * pitch +
                       static_cast<std::size_t>(placed.x + part.x * scale) * 4;
        auto* out = reinterpret_cast<Uint32*>(first);
        const std::uint32_t* in = picture_->data() + y * PICTURE_WIDTH + part.x;
        for (int x = 0; x < part.w; ++x) {
            std::uint32_t c = in[x];
            Uint32 v = same_layout ? c
                                   : ((c >> 16 & 0xFF) >> f->Rloss << f->Rshift) |
                                         ((c >> 8 & 0xFF) >> f->Gloss << f->Gshift) |
                                         ((c & 0xFF) >> f->Bloss << f->Bshift) | f->Amask;
            for (int k = 0; k < scale; ++k) *out++ = v;
        }
        for (int k = 1; k < scale; ++k) std::memcpy(first + k * pitch, first, row_bytes);
    }
}

void WindowScreen::redraw(bool everything) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    if (surface_is_new(target)) {
        window_surface_ = target;
        surface_w_ = target->w;
        surface_h_ = target->h;
        everything = true;
    }
    if (!everything) {
        // Nothing new to copy: the window only needs showing again.
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    Rect placed = place_picture(surface_w_, surface_h_);
    scale_to_window(target, placed, {0, 0, PICTURE_WIDTH, PICTURE_HEIGHT});
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window_);
}

void WindowScreen::show(const Frame& frame, bool cursor_on) {
    Picture& next = *next_picture_;
    if (frame.graphics != nullptr) {
        draw_graphics(*frame.graphics, next);
    } else if (frame.text != nullptr) {
        draw_text(*frame.text, cursor_on, next);
    } else {
        next.fill(BLACK);
    }

    SDL_Surface* target = SDL_GetWindowSurface(window_);
    const bool fresh = target != nullptr && surface_is_new(target);
    const PictureChanges changes = take_changes(*picture_, next);
    Rect placed = place_picture(surface_w_, surface_h_);
    const int scale = placed.w / PICTURE_WIDTH;
    SDL_Rect changed[PICTURE_HEIGHT / CHANGE_BAND_ROWS];
    int shown = 0;
    for (int i = 0; i < changes.count; ++i) {
        const Rect& part = changes.parts[static_cast<std::size_t>(i)];
        if (!fresh && target != nullptr && scale >= 1 && target->format->BytesPerPixel == 4) {
            if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
            scale_to_window(target, placed, part);
            if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
            changed[shown++] = {placed.x + part.x * scale, placed.y + part.y * scale, part.w * scale, part.h * scale};
        } else {
            fresh_needed_ = true;
        }
    }
    if (fresh || fresh_needed_) {
        fresh_needed_ = false;
        redraw(true);
    } else if (shown > 0) {
        SDL_UpdateWindowSurfaceRects(window_, changed, shown);
    }
}

}  // namespace platform::sdl
