#pragma once
// The text of the window's title bar: the program's name and mode ("Vorky",
// "Vorky — replay"), then a lasting state ("paused") and a short note that
// goes away by itself ("vorky-0001.png saved"). Parts are joined by " — ".
// Plain data on the host's clock, so any host with a title can use it.

#include <string>

#include "platform/host.h"

namespace platform {

class TitleBar {
public:
    explicit TitleBar(std::string base = "Vorky") : base_(std::move(base)) {}

    // A state that stays until it is changed; empty for none.
    void set_state(std::string state) { state_ = std::move(state); }
    // A note shown from now for the given time, replacing any earlier note.
    void note(std::string text, Micros now, Micros lasting = 2'000'000) {
        note_ = std::move(text);
        note_until_ = now + lasting;
    }

    // The title as it stands at the given moment (UTF-8).
    std::string text(Micros now) const {
        std::string title = base_;
        if (!state_.empty()) title += " — " + state_;
        if (!note_.empty() && now < note_until_) title += " — " + note_;
        return title;
    }

private:
    std::string base_;
    std::string state_;
    std::string note_;
    Micros note_until_ = 0;
};

}  // namespace platform
