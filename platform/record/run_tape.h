#pragma once
// A host in front of any other that keeps, in memory, the two streams of one
// run as the game consumes them, in the input file's format: from the key
// that began the run (the one read just before begin()) to take(). The kept
// runs beside the list are made of these.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/headless/stream_writer.h"
#include "platform/host_wrapper.h"
#include "platform/text_out.h"

namespace platform::record {

class RunTape : public HostWrapper {
public:
    explicit RunTape(Host& inner) : HostWrapper(inner) {}

    // A new run begins with the key read last (the menu's key), or after it.
    void begin(bool with_last_key = true);
    // The directives since begin(); the tape stops until the next begin().
    std::string take();

    KeyEvent next_key() override;
    bool mouse_reset() override;
    MouseState mouse_read() override;

private:
    StringOut text_;
    std::unique_ptr<headless::StreamWriter> streams_;  // while a run is taped
    std::uint8_t last_key_ = 0;
};

}  // namespace platform::record
