// libFuzzer target for the link decoder: any text (a fragment, a link, junk)
// decodes without a fault, to a recording no larger than the cap or a short
// reason; and a recording made into a link decodes back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/share_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    constexpr std::size_t CAP = 1 << 16;

    // As it comes, and behind the mark.
    for (const std::string& link : {std::string(text), "#run=" + std::string(text)}) {
        const app::Unpacked unpacked = app::unpack_share_link(link, CAP);
        if (unpacked.recording.has_value() == !unpacked.problem.empty()) __builtin_trap();
        if (unpacked.recording && unpacked.recording->size() > CAP) __builtin_trap();
        if (unpacked.problem.size() > 200 || unpacked.problem.find('\n') != std::string::npos) __builtin_trap();
    }

    const std::string fragment = app::share_fragment(text);
    if (fragment.empty()) __builtin_trap();  // zlib is there where the fuzzer runs
    const app::Unpacked back = app::unpack_share_link("https://example.org/vorky/" + fragment, CAP);
    if (size <= CAP && (!back.recording || *back.recording != text)) __builtin_trap();
    return 0;
}
