/*
 * Turns key bytes, mouse reads and events into lines of the input format. The one state kept
 * between calls is whether a "keys" line is open: key() opens it and may leave it open, and
 * whatever writes a line of its own closes it first through end_line(). So a directive never lands
 * in the middle of typed keys.
 */
#include "platform/headless/script_writer.h"

#include <string>

#include "platform/cp437.h"

namespace platform::headless {

void ScriptWriter::end_line() {
    // Without this test every directive would put an empty line before itself.
    if (!in_keys_) return;
    out_ << '\n';
    in_keys_ = false;
}

void ScriptWriter::comment(std::string_view text) {
    end_line();
    for (;;) {
        std::size_t end = text.find('\n');
        out_ << "# " << text.substr(0, end) << '\n';
        // The last piece has no newline after it, and substr with npos takes all that is left;
        // empty text still gives one "#" line.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    out_.flush();
}

std::string escaped_text(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        // Where char is signed, bytes from 128 up would be negative and miss the ranges below.
        const auto byte = static_cast<std::uint8_t>(c);
        switch (byte) {
            case 27: text += "\\e"; break;
            case 13: text += "\\r"; break;
            case 8: text += "\\b"; break;
            case 9: text += "\\t"; break;
            case 0: text += "\\0"; break;
            // A space could end the line, where it would be trimmed.
            case ' ': text += "\\s"; break;
            case '\\': text += "\\\\"; break;
            default:
                if (byte > ' ' && byte < 127) {
                    text += static_cast<char>(byte);
                } else if (byte >= 128 && byte != 0xFF) {
                    // Letters such as ä in UTF-8; 0xFF is a no-break space,
                    // which no reader would tell from a space.
                    cp437::append_utf8(text, cp437::to_unicode(byte));
                } else {
                    text += "\\x" + hex_digits(byte, 2, true);
                }
        }
    }
    return text;
}

void ScriptWriter::key(std::uint8_t byte) {
    // A, B and Enter in three calls make one line, "keys AB\r", closed by the Enter.
    if (!in_keys_) out_ << "keys ";
    in_keys_ = true;
    const char c = static_cast<char>(byte);
    out_ << escaped_text(std::string_view(&c, 1));
    if (byte == 13 || byte == 27) end_line();
    out_.flush();
}

void ScriptWriter::line(std::string_view directive) {
    end_line();
    out_ << directive << '\n';
    out_.flush();
}

void ScriptWriter::list(const std::vector<ListEntry>& list) {
    line("list " + std::to_string(list.size()));
    for (const ListEntry& e : list) line(entry_directive("entry", e));
}

std::string entry_directive(std::string_view word, const ListEntry& entry) {
    std::string text = std::string(word) + " " + std::to_string(entry.points);
    // A nameless entry ends at its points, with no space after them.
    if (!entry.name.empty()) text += " " + escaped_text(entry.name);
    return text;
}

void ScriptWriter::key_event(KeyEvent::Kind kind) {
    end_line();
    // The other kinds write nothing, though an open "keys" line has been closed.
    if (kind == KeyEvent::Kind::Break) out_ << "break\n";
    if (kind == KeyEvent::Kind::Close) out_ << "close\n";
    out_.flush();
}

void ScriptWriter::mouse(const MouseRead& read) {
    end_line();
    out_ << "mouse " << read.state.buttons << ' ' << read.state.x << ' ' << read.state.y;
    // Three equal reads give "mouse 1 160 100 x3"; a single read carries no count.
    if (read.count != 1) out_ << " x" << read.count;
    out_ << '\n';
    out_.flush();
}

void ScriptWriter::mouse_interrupt(Interrupt kind, std::uint32_t skip) {
    // Returns before end_line(), so an open "keys" line stays open.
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
