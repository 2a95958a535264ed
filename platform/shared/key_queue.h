#pragma once
// The keys a real-time host has taken in and the game has not read yet:
// bytes typed, Ctrl-Break and the closed window, in the order they came.

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/host.h"

namespace platform {

class KeyQueue {
public:
    // Bytes beyond this many unread are dropped, as a full keyboard buffer
    // drops them; Ctrl-Break and the closed window are always kept.
    static constexpr std::size_t LIMIT = 4096;

    void push(KeyEvent key);
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    // The next item, in the order they came.
    std::optional<KeyEvent> pop();
    // The first Ctrl-Break or closed window still queued, taken out of the
    // queue so that each counts once; the bytes before it stay.
    Interrupt take_interrupt();
    // Whether a closed window waits to be read: a pause ends at once then.
    bool close_waiting() const { return closes_ > 0; }

private:
    std::deque<KeyEvent> keys_;
    std::size_t closes_ = 0;
};

}  // namespace platform
