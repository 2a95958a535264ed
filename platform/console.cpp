/*
 * Written text changes only the TextScreen; the host sees it when show is next called, as before a
 * key wait, in a delay, on leaving graphics mode or on a break. READKEY and READLN both take their
 * bytes from next_byte, which checks for a break, shows the screen and then waits. A Ctrl-Break
 * noticed during a delay is only remembered, and ends the program at the next text output or key
 * read, while a closed window throws at once.
 */
#include "platform/console.h"

#include "platform/exit.h"

namespace platform {

Console::Console(Host& host, Surface& surface, Micros unit_us) : host_(host), surface_(surface), unit_us_(unit_us) {}

void Console::show(ShowReason reason) {
    // The surface goes along only while graphics mode is on; in text mode its pointer is null.
    Frame frame{&screen_, surface_.graphics_on() ? &surface_ : nullptr};
    host_.show(frame, reason);
}

void Console::take_interrupt(Interrupt interrupt) {
    switch (interrupt) {
        case Interrupt::None: return;
        case Interrupt::Break: break_pending_ = true; return;
        case Interrupt::Close: throw QuitRequest{};
    }
}

void Console::act_on_break() {
    break_pending_ = false;
    screen_.write("^C\r\n");
    show(ShowReason::Exit);
    throw ProgramExit{exit_code::BREAK};
}

// Ctrl-Break pressed since the last check ends the program at the next key
// read or text output.
void Console::check_break() {
    take_interrupt(host_.poll_interrupt());
    if (break_pending_) act_on_break();
}

void Console::CLRSCR() { screen_.clear(); }

void Console::WRITE(std::string_view text) {
    check_break();
    screen_.write(text);
}

void Console::WRITELN(std::string_view text) {
    check_break();
    screen_.write(text);
    screen_.write("\r\n");
}

std::uint8_t Console::next_byte() {
    check_break();
    show(ShowReason::KeyWait);
    KeyEvent key = host_.next_key();
    switch (key.kind) {
        case KeyEvent::Kind::Byte: return key.byte;
        // act_on_break never returns, so this case cannot run on into Close.
        case KeyEvent::Kind::Break: act_on_break();
        case KeyEvent::Kind::Close: throw QuitRequest{};
        case KeyEvent::Kind::EndOfInput: throw InputExhausted{};
    }
    throw InputExhausted{};
}

std::uint8_t Console::READKEY() {
    host_.reading_keys(KeyUse::Single);
    return next_byte();
}

std::string Console::READLN() {
    host_.reading_keys(KeyUse::Line);
    std::string line;
    auto erase_last = [&] {
        line.pop_back();
        screen_.erase_back();
    };
    auto append = [&](std::uint8_t c) {
        // At 126 characters a further key is dropped without echo.
        if (line.size() >= LINE_INPUT_MAX) return false;
        line.push_back(static_cast<char>(c));
        screen_.put(c);
        return true;
    };
    for (;;) {
        std::uint8_t c = next_byte();
        switch (c) {
            case 13:  // Enter
                screen_.write("\r\n");
                // An empty line is kept too, and leaves Ctrl-D and Ctrl-F nothing to recall.
                previous_line_ = line;
                return line;
            case 8:   // Backspace
            case 19:  // Ctrl-S
                if (!line.empty()) erase_last();
                break;
            case 27:  // Esc
            case 1:   // Ctrl-A
                while (!line.empty()) erase_last();
                break;
            case 4:  // Ctrl-D: the next character of the previous line
                // Taken by position, not by match: after "ABCD", typing "AX" and then Ctrl-D gives
                // "AXC".
                if (line.size() < previous_line_.size()) append(static_cast<std::uint8_t>(previous_line_[line.size()]));
                break;
            case 6:  // Ctrl-F: all that remains of the previous line
                while (line.size() < previous_line_.size() &&
                       append(static_cast<std::uint8_t>(previous_line_[line.size()]))) {
                }
                break;
            case 0:  // an extended key: its scan code follows and is ignored too
                // Left unread, the scan code would count as typed: the left arrow's 75 would enter
                // a "K".
                next_byte();
                break;
            default:
                if (c >= 32) append(c);
                break;
        }
    }
}

void Console::DELAY(std::uint16_t units) {
    if (units == 0) return;
    // Set before the screen is shown, so the time spent showing it counts towards the delay.
    Micros deadline = host_.now() + static_cast<Micros>(units) * unit_us_;
    show(ShowReason::Delay);
    host_.wait_until(deadline);
    take_interrupt(host_.poll_interrupt());
}

void Console::SOUND(std::uint16_t hz) {
    // At 18 Hz or less the host is not called, so a tone already sounding goes on.
    if (hz <= 18) return;
    host_.sound(hz);
}

void Console::NOSOUND() { host_.nosound(); }

bool Console::can_enter_graphics() { return host_.graphics_available(); }

void Console::leaving_graphics(const Surface&) { show(ShowReason::CloseGraph); }

// Text from before graphics mode does not come back.
void Console::left_graphics() { screen_.clear(); }

}  // namespace platform
