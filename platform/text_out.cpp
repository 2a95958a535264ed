/*
 * Writes text unbuffered to a descriptor and formats numbers by hand; error_out shares one writer,
 * whose first failure silences it for good.
 */
#include "platform/text_out.h"

#include <cerrno>

#include <unistd.h>

namespace platform {

void FdOut::write(std::string_view text) {
    while (error_ == 0 && !text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes becomes EIO, since retrying could loop forever.
        if (n <= 0) {
            error_ = n < 0 ? errno : EIO;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::string hex_digits(std::uint64_t value, int count, bool upper_case) {
    const char* digits = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(static_cast<std::size_t>(count), '0');
    // Filled from the right: 0x12f with count 2 gives "2f".
    for (auto at = text.rbegin(); at != text.rend(); ++at, value >>= 4) *at = digits[value & 15];
    return text;
}

std::string thousandths(std::int64_t n) {
    StringOut text;
    // Unsigned negation also holds the lowest int64_t, where -n would overflow.
    const auto size = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    if (n < 0) text << '-';
    text << size / 1000;
    if (const std::uint64_t part = size % 1000; part != 0) {
        std::string decimals{static_cast<char>('0' + part / 100), static_cast<char>('0' + part / 10 % 10),
                             static_cast<char>('0' + part % 10)};
        // For 1050, "050" becomes "05"; part is nonzero, so a digit remains.
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text << '.' << decimals;
    }
    return text.take();
}

TextOut& error_out() {
    static FdOut err(STDERR_FILENO);
    return err;
}

}  // namespace platform
