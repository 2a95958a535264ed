// The key queue of the real-time hosts: the order things came in, each
// interrupt counted once, a closed window known while it waits, the limit.

#include "platform/shared/key_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using platform::Interrupt;
using platform::KeyEvent;
using platform::KeyQueue;

namespace {

constexpr KeyEvent byte(std::uint8_t b) { return {KeyEvent::Kind::Byte, b}; }
constexpr KeyEvent BREAK{KeyEvent::Kind::Break, 0};
constexpr KeyEvent CLOSE{KeyEvent::Kind::Close, 0};

// Pops until the queue gives nothing, so the queue is empty afterwards. The loop tests the
// optional and not the byte in it, so a zero byte does not end it early.
std::vector<KeyEvent> drain(KeyQueue& queue) {
    std::vector<KeyEvent> out;
    while (auto key = queue.pop()) out.push_back(*key);
    return out;
}

// The four-iterator form of std::equal also compares the lengths, so a lost or an extra event
// makes the lists differ.
bool same(const std::vector<KeyEvent>& a, const std::vector<KeyEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KeyEvent& x, const KeyEvent& y) { return x.kind == y.kind && x.byte == y.byte; });
}

TEST(KeyQueue, GivesEverythingInTheOrderItCame) {
    KeyQueue queue;
    const std::vector<KeyEvent> in = {byte('u'), BREAK, byte(0), byte(72), CLOSE, byte('q')};
    for (const KeyEvent& k : in) queue.push(k);
    EXPECT_TRUE(same(drain(queue), in));
    EXPECT_FALSE(queue.pop().has_value());
}

TEST(KeyQueue, AnInterruptIsTakenOnceAndTheBytesAroundItStay) {
    KeyQueue queue;
    for (const KeyEvent& k : {byte('a'), BREAK, byte('b'), CLOSE, byte('c')}) queue.push(k);
    // The break is taken from behind 'a', which stays queued; the drain below shows that the bytes
    // keep their order.
    EXPECT_EQ(queue.take_interrupt(), Interrupt::Break);
    EXPECT_EQ(queue.take_interrupt(), Interrupt::Close);
    EXPECT_EQ(queue.take_interrupt(), Interrupt::None);
    EXPECT_TRUE(same(drain(queue), {byte('a'), byte('b'), byte('c')}));
}

TEST(KeyQueue, AClosedWindowWaitsUntilEachCloseIsReadOrTaken) {
    KeyQueue queue;
    EXPECT_FALSE(queue.close_waiting());
    queue.push(CLOSE);
    queue.push(byte('x'));
    queue.push(CLOSE);
    EXPECT_TRUE(queue.close_waiting());
    EXPECT_EQ(queue.pop()->kind, KeyEvent::Kind::Close);
    EXPECT_TRUE(queue.close_waiting());  // the second is still there
    // 'x' is now at the front, so this take has to reach past it to the second close.
    EXPECT_EQ(queue.take_interrupt(), Interrupt::Close);
    EXPECT_FALSE(queue.close_waiting());
    EXPECT_EQ(queue.pop()->byte, 'x');
    EXPECT_TRUE(queue.empty());
}

TEST(KeyQueue, AFullQueueDropsBytesButKeepsBreakAndClose) {
    KeyQueue queue;
    // The last ten pushes find LIMIT bytes queued and are dropped. The cast wraps the values
    // modulo 256.
    for (std::size_t i = 0; i < KeyQueue::LIMIT + 10; ++i) queue.push(byte(static_cast<std::uint8_t>(i)));
    EXPECT_EQ(queue.size(), KeyQueue::LIMIT);
    queue.push(BREAK);
    queue.push(CLOSE);
    queue.push(byte('z'));
    // The break and the close went in over the limit; 'z' did not, or the size would be LIMIT + 3.
    EXPECT_EQ(queue.size(), KeyQueue::LIMIT + 2);
    EXPECT_TRUE(queue.close_waiting());
    std::vector<KeyEvent> out = drain(queue);
    // The newest bytes are the ones dropped: the last one kept is push LIMIT - 1, counted from
    // zero, not push LIMIT + 9.
    EXPECT_EQ(out[KeyQueue::LIMIT - 1].byte, static_cast<std::uint8_t>(KeyQueue::LIMIT - 1));
    EXPECT_EQ(out[KeyQueue::LIMIT].kind, KeyEvent::Kind::Break);
    EXPECT_EQ(out[KeyQueue::LIMIT + 1].kind, KeyEvent::Kind::Close);
}

}  // namespace
