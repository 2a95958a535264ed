#pragma once
// Where the program writes its text: its messages, a recording, a run kept
// in memory. Whole strings and whole numbers (std::to_chars) and nothing
// else: no locale, no formatting state, which keeps the standard library's
// streams, a quarter of the page's code with their locales, out of the page.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class TextOut {
public:
    virtual ~TextOut() = default;
    virtual void write(std::string_view text) = 0;
    // Hands what was written on at once (a recording does so line by line).
    virtual void flush() {}

    TextOut& operator<<(std::string_view text) {
        write(text);
        return *this;
    }
    TextOut& operator<<(const char* text) { return *this << std::string_view(text); }
    TextOut& operator<<(char c) { return *this << std::string_view(&c, 1); }
    template <std::integral N>
    TextOut& operator<<(N n) {
        // A truth or a byte says what it is meant to be: a word or a number.
        static_assert(!std::same_as<N, bool> && !std::same_as<N, signed char> && !std::same_as<N, unsigned char>);
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
};

// Text kept in memory.
class StringOut : public TextOut {
public:
    void write(std::string_view text) override { text_ += text; }
    const std::string& str() const { return text_; }
    // The text so far; the string is empty again.
    std::string take() { return std::exchange(text_, {}); }

private:
    std::string text_;
};

// Text no one reads (a run replayed only for its outcome).
class NullOut : public TextOut {
public:
    void write(std::string_view) override {}
};

// Text for a file descriptor the caller keeps open (standard error, the
// page's recording), written as it comes; the first failed write is kept
// and what follows it is dropped.
class FdOut : public TextOut {
public:
    explicit FdOut(int fd) : fd_(fd) {}
    void write(std::string_view text) override;
    // The error of the write that failed, 0 when none did.
    int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
};

// The standard error stream as text: the page's messages.
TextOut& error_out();

// The lowest count hexadecimal digits of value: hex_digits(0x2f, 4) "002f".
std::string hex_digits(std::uint64_t value, int count, bool upper_case = false);
// n thousandths as a decimal without trailing zeros: 1500 "1.5", 1 "0.001",
// 2000 "2", -250 "-0.25" (as printf's %g writes them below a million).
std::string thousandths(std::int64_t n);

}  // namespace platform
