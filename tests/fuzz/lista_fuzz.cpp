// libFuzzer target for reading "Lista.lst": any bytes must read without a
// fault into a list that holds to the file's limits, and that list, written
// out and read back, must come back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "scores/lista_file.h"

namespace {

class MemorySource : public scores::ByteSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    long read(char* buffer, std::size_t size) override {
        // Odd chunk sizes, so that entries straddle the reader's refills.
        const std::size_t n = std::min({size, size_ - pos_, std::size_t{37}});
        std::memcpy(buffer, data_ + pos_, n);
        pos_ += n;
        return static_cast<long>(n);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::string right_aligned(const std::string& name) {
    return std::string(scores::NAME_LENGTH - name.size(), ' ') + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    scores::Lista list;
    MemorySource source(data, size);
    scores::read_list(list, source);

    if (list.LISTA < 0 || list.LISTA > scores::LIST_SIZE) __builtin_trap();
    for (int i = 1; i <= list.LISTA; ++i) {
        const std::string& name = list.NIMI[i];
        if (name.size() > scores::NAME_LENGTH) __builtin_trap();
        if (name.find_first_of("\r\n\x1a") != std::string::npos) __builtin_trap();
    }

    const std::string bytes = scores::format_list(list);
    scores::Lista again;
    MemorySource written(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    scores::read_list(again, written);
    if (again.LISTA != list.LISTA) __builtin_trap();
    for (int i = 1; i <= list.LISTA; ++i) {
        if (again.NIMI[i] != right_aligned(list.NIMI[i])) __builtin_trap();
        if (again.TULOS[i] != list.TULOS[i]) __builtin_trap();
    }
    return 0;
}
