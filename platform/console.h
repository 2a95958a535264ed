#pragma once
// The text console, keyboard, delay and speaker as the game uses them. Keys,
// time and tones go through the host; the text itself is a TextScreen.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform {

constexpr std::size_t LINE_INPUT_MAX = 126;

class Console : public GraphicsModeListener {
public:
    // unit_us: the length of one delay unit in microseconds.
    Console(Host& host, Surface& surface, Micros unit_us = 1000);

    void CLRSCR();
    // Text output and line output (text, then CR LF).
    void WRITE(std::string_view text);
    void WRITELN(std::string_view text = {});
    // Line input with echo and the console's editing keys.
    std::string READLN();
    // One key, without echo; an extended key gives 0 and then its scan code.
    std::uint8_t READKEY();

    void DELAY(std::uint16_t units);
    void SOUND(std::uint16_t hz);
    void NOSOUND();

    const TextScreen& screen() const { return screen_; }

    // Shows what is on the screen now, for the given reason.
    void show(ShowReason reason);

    // GraphicsModeListener.
    bool can_enter_graphics() override;
    void leaving_graphics(const Surface& surface) override;
    void left_graphics() override;

private:
    void check_break();
    void take_interrupt(Interrupt interrupt);
    [[noreturn]] void act_on_break();
    std::uint8_t next_byte();

    Host& host_;
    Surface& surface_;
    Micros unit_us_;
    TextScreen screen_;
    bool break_pending_ = false;
    std::string previous_line_;
};

}  // namespace platform
