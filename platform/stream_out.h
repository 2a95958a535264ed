#pragma once
// A standard stream as the program's text out, for the command line's
// program, whose messages and transcript go to std::ostream.

#include <ostream>
#include <string_view>

#include "platform/text_out.h"

namespace platform {

class StreamOut : public TextOut {
public:
    explicit StreamOut(std::ostream& out) : out_(out) {}
    void write(std::string_view text) override { out_.write(text.data(), static_cast<std::streamsize>(text.size())); }
    void flush() override { out_.flush(); }

private:
    std::ostream& out_;
};

}  // namespace platform
