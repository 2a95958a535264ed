#include "scores/lista_file.h"

#include <algorithm>
#include <charconv>

#include "platform/files.h"

namespace scores {
namespace {

constexpr int END = -1;
constexpr int CR = 13;
constexpr int LF = 10;
constexpr int EOF_BYTE = 26;

// Byte-at-a-time reading through a small buffer. The data ends at the end of
// the source, at a read error or at the first byte 26, and stays ended.
class Reader {
public:
    explicit Reader(ByteSource& source) : source_(source) {}

    // The next byte (0..255) without taking it, or END.
    int peek() {
        if (ended_) return END;
        if (pos_ == len_) {
            const long n = source_.read(buffer_.data(), buffer_.size());
            if (n <= 0) {
                failed_ = n < 0;
                ended_ = true;
                return END;
            }
            len_ = static_cast<std::size_t>(std::min<long>(n, static_cast<long>(buffer_.size())));
            pos_ = 0;
        }
        const int c = static_cast<unsigned char>(buffer_[pos_]);
        if (c == EOF_BYTE) {
            ended_ = true;
            return END;
        }
        return c;
    }
    void take() { ++pos_; }
    bool at_end() { return peek() == END; }
    // Whether the data ended at a read error.
    bool failed() const { return failed_; }

private:
    ByteSource& source_;
    std::array<char, 512> buffer_{};
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

bool is_line_end(int c) { return c == CR || c == LF; }

// The points: an optional sign, then decimal digits, up to the next byte
// 0..32 or the end. Anything else, or a value beyond 16 bits, is a format
// error; the reading stops at the first offending byte, since the load ends
// there anyway.
bool read_points(Reader& in, std::int16_t& points) {
    bool negative = false;
    int c = in.peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        in.take();
    }
    std::int32_t value = 0;
    bool any_digit = false;
    while ((c = in.peek()) > ' ') {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 32768) return false;
        any_digit = true;
        in.take();
    }
    if (!any_digit) return false;
    if (negative) value = -value;
    if (value > 32767) return false;
    points = static_cast<std::int16_t>(value);
    return true;
}

// One entry; false after a format error.
bool read_entry(Reader& in, std::string& name, std::int16_t& points) {
    name.clear();
    while (name.size() < NAME_LENGTH) {
        const int c = in.peek();
        if (c == END || is_line_end(c)) break;
        name.push_back(static_cast<char>(c));
        in.take();
    }

    points = 0;
    int c;
    while ((c = in.peek()) != END && c <= ' ') in.take();
    if (c != END && !read_points(in, points)) {
        points = 0;
        return false;
    }

    // The rest of the line, with its CR, LF or CR LF.
    while ((c = in.peek()) != END) {
        in.take();
        if (c == LF) break;
        if (c == CR) {
            if (in.peek() == LF) in.take();
            break;
        }
    }
    return true;
}

// The list's file, read through the program's one way to its files.
class FileSource : public ByteSource {
public:
    explicit FileSource(platform::files::Reading& file) : file_(file) {}
    long read(char* buffer, std::size_t size) override { return file_.read(buffer, size); }

private:
    platform::files::Reading& file_;
};

}  // namespace

bool read_list(Lista& list, ByteSource& source) {
    Reader in(source);
    list.LISTA = 0;
    bool format_error = false;
    while (!in.at_end() && !format_error && list.LISTA < LIST_SIZE) {
        ++list.LISTA;
        format_error = !read_entry(in, list.NIMI[list.LISTA], list.TULOS[list.LISTA]);
    }
    return !in.failed();
}

std::string_view shown_name(std::string_view name) {
    name = name.substr(0, NAME_LENGTH);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return name;
}

std::string format_list(const Lista& list) {
    std::string out;
    const int count = std::clamp<int>(list.LISTA, 0, LIST_SIZE);
    for (int i = 1; i <= count; ++i) {
        const std::string& name = list.NIMI[i];
        const std::size_t shown = std::min(name.size(), NAME_LENGTH);
        out.append(NAME_LENGTH - shown, ' ');
        out.append(name, 0, shown);
        char digits[8];
        const auto result = std::to_chars(digits, digits + sizeof digits, list.TULOS[i]);
        out.append(digits, result.ptr);
        out.append("\r\n");
    }
    return out;
}

LoadResult load_list(Lista& list, const std::filesystem::path& file) {
    list.LISTA = 0;
    auto unreadable = [&](const std::string& why) {
        return LoadResult{true, "cannot read " + file.string() + ": " + why + "; the list starts " +
                                    (list.LISTA == 0 ? "empty" : "with what was read") +
                                    ", and the file will be left as it is"};
    };
    platform::files::Reading in(file, platform::files::Kind::List);
    // No file (or a link to none): the first save creates it.
    if (in.missing()) return {};
    if (!in.is_open()) return unreadable(in.problem());
    FileSource source(in);
    if (!read_list(list, source)) return unreadable(in.problem());
    return {};
}

SaveResult save_list(const Lista& list, const std::filesystem::path& file) {
    return save_list(list, file, SaveStepHook{});
}

SaveResult save_list(const Lista& list, const std::filesystem::path& file, const SaveStepHook& after_step) {
    const platform::files::Replaced replaced =
        platform::files::replace(file, format_list(list), platform::files::Kind::List, after_step);
    if (!replaced) return SaveResult{false, "could not save " + file.string() + ": " + replaced.problem};
    return SaveResult{true, replaced.problem};
}

}  // namespace scores
