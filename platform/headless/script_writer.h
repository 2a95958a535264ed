#pragma once
// Writes the input file's directives, as parse_script reads them: what a
// recorder of a game writes as the game goes. Each directive is flushed as
// it is written, so a file cut off by a crash or a kill still reads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/script.h"
#include "platform/host.h"
#include "platform/text_out.h"

namespace platform::headless {

// Bytes of the console's code page as a "keys" line writes them: letters
// in UTF-8, spaces as \s, control bytes escaped.
std::string escaped_text(std::string_view bytes);
// "entry 523 Päivi" (or "result ..."): a list entry as a line.
std::string entry_directive(std::string_view word, const ListEntry& entry);

class ScriptWriter {
public:
    explicit ScriptWriter(TextOut& out) : out_(out) {}
    ~ScriptWriter() {
        end_line();
        out_.flush();
    }
    ScriptWriter(const ScriptWriter&) = delete;
    ScriptWriter& operator=(const ScriptWriter&) = delete;

    // A "#" line for each line of text.
    void comment(std::string_view text);
    // One byte of the key stream. Bytes go on an open "keys" line, written
    // at once: a file cut after any byte still reads. Enter and Esc end it.
    void key(std::uint8_t byte);
    // A directive of its own line: "format 2", "delay-unit 1000", "end".
    void line(std::string_view directive);
    // "list N" and its N "entry" lines.
    void list(const std::vector<ListEntry>& list);
    // "break" or "close" in the key stream.
    void key_event(KeyEvent::Kind kind);
    // A run of equal mouse reads.
    void mouse(const MouseRead& read);
    // "mouse close" or "mouse break" after the mouse reads written so far.
    void mouse_interrupt(Interrupt kind, std::uint32_t skip);
    void mouse_none();
    void graphics_fail();

private:
    void end_line();

    TextOut& out_;
    bool in_keys_ = false;
};

}  // namespace platform::headless
