#pragma once
// A host in front of any other that writes down, in the input file's format,
// the two streams as the game consumes them: every key byte read, every
// mouse read (equal reads in a row as one line with a repeat count), and
// Ctrl-Break and a closed window where they came. The file is written as the
// game goes, so a crash or a kill keeps everything up to that moment.
//
// Comment lines tell a reader what the player saw: the title over each
// entry into graphics mode, the text screen at the first wait for a key
// after each stage, and the final screen.

#include <string_view>

#include "platform/headless/stream_writer.h"
#include "platform/host_wrapper.h"
#include "platform/text_out.h"

namespace platform::record {

class Recorder : public HostWrapper {
public:
    // preamble: the file's first lines, as they are (its format, what
    // recorded it and when, the delay unit, the list the game began from).
    Recorder(Host& inner, TextOut& out, std::string_view preamble);

    void show(const Frame& frame, ShowReason reason) override;
    KeyEvent next_key() override;
    Interrupt poll_interrupt() override;
    bool mouse_reset() override;
    MouseState mouse_read() override;
    bool graphics_available() override;

private:
    void note_screen(const char* label, const TextScreen& screen);

    headless::StreamWriter streams_;
    unsigned entries_ = 0;
    bool stage_ended_ = false;
    bool told_no_graphics_ = false;
    bool final_noted_ = false;
};

}  // namespace platform::record
