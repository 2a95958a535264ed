#pragma once
// What a host draws over the shown picture and never into the game's
// surface: the messages (paused, a screenshot saved, the volume), and any
// other layer (a ghost car). The game's reads of the screen, the headless
// transcript and the screenshots keep the picture as the game drew it; the
// host scales the composed picture onto the screen instead.
//
// A layer is plain data on the host's clock: it says which of the picture's
// pixels it covers and draws itself over them. The overlay keeps the shown
// picture (the game's picture with the layers over it) up to date with the
// game's picture and the layers, and tells which parts of it changed.

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/shared/picture.h"
#include "platform/shared/picture_changes.h"

namespace platform {

class OverlayLayer {
public:
    virtual ~OverlayLayer() = default;
    // The pixels it covers at `now` on a picture of the given size; empty
    // (w or h 0) for none.
    virtual Rect area(Size picture, Micros now) const = 0;
    // Draws itself over the picture, within area(); the pixels under it are
    // the game's, so a layer may blend with them.
    virtual void draw(Picture& picture, Micros now) const = 0;
};

class Overlay {
public:
    // `scratch` is a picture it may draw in while it composes, whose content
    // it does not keep (a host's next picture, once its changes are taken);
    // without one it makes its own when a layer is first over the picture.
    explicit Overlay(Picture* scratch = nullptr) : scratch_(scratch) {}
    // Layers are drawn in the order added; each must outlive the overlay.
    void add(const OverlayLayer& layer);

    // `game` is the game's picture after take_changes() put `changes` into
    // it. Brings `shown` up to date: the changed parts, and what the layers
    // cover now or covered before, drawn anew. Returns the parts of `shown`
    // that differ from what it held (by band, as take_changes gives them).
    PictureChanges compose(const Picture& game, const PictureChanges& changes, Micros now, Picture& shown);
    // Only the layers may have changed (a message came or went).
    PictureChanges refresh(const Picture& game, Micros now, Picture& shown) {
        return compose(game, PictureChanges{}, now, shown);
    }
    // Whether a layer is over a picture of this size at `now`, or still
    // shown where compose last drew it. While none is, the shown picture is
    // the game's, and a host may show the game's picture itself.
    bool over(Size picture, Micros now) const;

private:
    std::vector<const OverlayLayer*> layers_;
    // Each layer's area as last drawn, and as it is now.
    std::vector<Rect> drawn_;
    std::vector<Rect> areas_;
    // The parts being composed, before they are compared with `shown`.
    Picture* scratch_;
    std::unique_ptr<Picture> own_scratch_;
};

// The messages: a lasting one ("paused", shown until it is changed) and a
// note that goes by itself ("vorky-0001.png saved"), each a line of
// code-page-437 text in the VGA font on a dark box in the top-right corner.
class Messages : public OverlayLayer {
public:
    static constexpr Micros NOTE_US = 2'000'000;
    // Empty for none.
    void set_lasting(std::string text) { lasting_ = std::move(text); }
    // Shown from `now` for `lasting`, in place of any earlier note.
    void note(std::string text, Micros now, Micros lasting = NOTE_US) {
        note_ = std::move(text);
        note_until_ = now + lasting;
    }
    // The lines shown at `now`, top first.
    std::vector<std::string> lines(Micros now) const;

    Rect area(Size picture, Micros now) const override;
    void draw(Picture& picture, Micros now) const override;

    // The box: this far from the picture's edges, the text this far inside it.
    static constexpr int MARGIN = 8;
    static constexpr int PADDING = 4;
    // The VGA's yellow: white is the ghost's.
    static constexpr std::uint32_t TEXT = 0xFFFFFF55;
    // The box darkens what lies under it to a quarter.
    static constexpr int BOX_KEEPS = 64;  // of 256

private:
    std::string lasting_;
    std::string note_;
    Micros note_until_ = 0;
};

// The splits at a stage's result, lines the program around the game hands
// down (Host::stage_splits), in the bottom-left corner in the light grey
// of the text screen's letters, for as long as the text screen they came
// with stands: until it is cleared, or graphics mode comes.
class Splits : public OverlayLayer {
public:
    void set(std::vector<std::string> lines) {
        lines_ = std::move(lines);
        anchored_ = false;
    }
    // Each frame shown: the first text screen after set() is theirs.
    void observe(const Frame& frame);
    const std::vector<std::string>& lines() const { return lines_; }

    Rect area(Size picture, Micros now) const override;
    void draw(Picture& picture, Micros now) const override;

    static constexpr std::uint32_t TEXT = 0xFFAAAAAA;

private:
    std::vector<std::string> lines_;
    bool anchored_ = false;
    unsigned screen_ = 0;
};

}  // namespace platform
