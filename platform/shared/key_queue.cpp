/*
 * A deque holds the unread events in order, and push, pop and take_interrupt keep closes_ equal to
 * the number of Close events in it, so close_waiting() needs no search.
 */
#include "platform/shared/key_queue.h"

namespace platform {

void KeyQueue::push(KeyEvent key) {
    // The limit is measured against the whole queue, so waiting Breaks and Closes also use up room
    // for bytes.
    if (key.kind == KeyEvent::Kind::Byte && keys_.size() >= LIMIT) return;
    if (key.kind == KeyEvent::Kind::Close) ++closes_;
    keys_.push_back(key);
}

std::optional<KeyEvent> KeyQueue::pop() {
    if (keys_.empty()) return std::nullopt;
    KeyEvent key = keys_.front();
    keys_.pop_front();
    if (key.kind == KeyEvent::Kind::Close) --closes_;
    return key;
}

Interrupt KeyQueue::take_interrupt() {
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        if (it->kind == KeyEvent::Kind::Break) {
            keys_.erase(it);
            return Interrupt::Break;
        }
        if (it->kind == KeyEvent::Kind::Close) {
            keys_.erase(it);
            --closes_;
            return Interrupt::Close;
        }
    }
    return Interrupt::None;
}

}  // namespace platform
