// libFuzzer target for the headless host's input file: any bytes must either
// parse into streams that hold to what the file can say, or give an error
// that names a line of the file in a short message safe to print.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n';

    platform::headless::Script script;
    try {
        script = platform::headless::parse_script(text);
    } catch (const platform::headless::ScriptError& e) {
        if (e.line < 1 || static_cast<std::size_t>(e.line) > lines) __builtin_trap();
        const std::string message = e.what();
        if (message.empty() || message.size() > 400) __builtin_trap();
        for (const char c : message)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
        return 0;
    }

    // Every key takes at least one byte of the file to write.
    if (script.keys.size() > size) __builtin_trap();
    for (const platform::KeyEvent& key : script.keys) {
        if (key.kind == platform::KeyEvent::Kind::EndOfInput) __builtin_trap();
        if (key.kind != platform::KeyEvent::Kind::Byte && key.byte != 0) __builtin_trap();
    }
    // One mouse line is one entry, repeated at least once, or one interrupt.
    if (script.mouse.size() + script.interrupts.size() > lines) __builtin_trap();
    for (const platform::headless::MouseRead& read : script.mouse)
        if (read.count < 1) __builtin_trap();
    return 0;
}
