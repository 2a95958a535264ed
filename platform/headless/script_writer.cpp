#include "platform/headless/script_writer.h"

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace platform::headless {

void ScriptWriter::end_line() {
    if (!in_keys_) return;
    out_ << '\n';
    in_keys_ = false;
}

void ScriptWriter::comment(std::string_view text) {
    end_line();
    for (;;) {
        std::size_t end = text.find('\n');
        out_ << "# " << text.substr(0, end) << '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    out_.flush();
}

void ScriptWriter::key(std::uint8_t byte) {
    if (!in_keys_) out_ << "keys ";
    in_keys_ = true;
    switch (byte) {
        case 27: out_ << "\\e"; break;
        case 13: out_ << "\\r"; break;
        case 8: out_ << "\\b"; break;
        case 9: out_ << "\\t"; break;
        case 0: out_ << "\\0"; break;
        // A space could end the line, where it would be trimmed.
        case ' ': out_ << "\\s"; break;
        case '\\': out_ << "\\\\"; break;
        default:
            if (byte > ' ' && byte < 127) {
                out_ << static_cast<char>(byte);
            } else if (byte >= 128 && byte != 0xFF) {
                // Letters such as ä in UTF-8; 0xFF is a no-break space, which
                // no reader would tell from a space.
                std::string utf8;
                cp437::append_utf8(utf8, cp437::to_unicode(byte));
                out_ << utf8;
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                out_ << hex;
            }
    }
    if (byte == 13 || byte == 27) end_line();
    out_.flush();
}

void ScriptWriter::key_event(KeyEvent::Kind kind) {
    end_line();
    if (kind == KeyEvent::Kind::Break) out_ << "break\n";
    if (kind == KeyEvent::Kind::Close) out_ << "close\n";
    out_.flush();
}

void ScriptWriter::mouse(const MouseRead& read) {
    end_line();
    out_ << "mouse " << read.state.buttons << ' ' << read.state.x << ' ' << read.state.y;
    if (read.count != 1) out_ << " x" << read.count;
    out_ << '\n';
    out_.flush();
}

void ScriptWriter::mouse_interrupt(Interrupt kind, std::uint32_t skip) {
    if (kind == Interrupt::None) return;
    end_line();
    out_ << "mouse " << (kind == Interrupt::Close ? "close" : "break");
    if (skip != 0) out_ << " skip " << skip;
    out_ << '\n';
    out_.flush();
}

void ScriptWriter::mouse_none() {
    end_line();
    out_ << "mouse none\n";
    out_.flush();
}

void ScriptWriter::graphics_fail() {
    end_line();
    out_ << "graphics fail\n";
    out_.flush();
}

}  // namespace platform::headless
