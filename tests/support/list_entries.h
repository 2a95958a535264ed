#pragma once
// Lists of drivers as tests write and compare them.

#include <ostream>
#include <string>
#include <vector>

#include "scores/lista_file.h"

namespace vorky_test {

struct Entry {
    std::string name;
    int points;
    bool operator==(const Entry&) const = default;
};

// Names with bytes outside printable ASCII are shown escaped.
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
    os << '"';
    for (unsigned char c : e.name) {
        if (c >= 32 && c < 127) os << c;
        else os << "\\x" << std::hex << int(c) << std::dec;
    }
    return os << "\" " << e.points;
}

inline std::vector<Entry> entries(const scores::Lista& list) {
    std::vector<Entry> out;
    for (int i = 1; i <= list.LISTA; ++i) out.push_back({list.NIMI[i], list.TULOS[i]});
    return out;
}

inline scores::Lista make_list(const std::vector<Entry>& es) {
    scores::Lista list;
    for (const Entry& e : es) {
        ++list.LISTA;
        list.NIMI[list.LISTA] = e.name;
        list.TULOS[list.LISTA] = static_cast<std::int16_t>(e.points);
    }
    return list;
}

// One line of "Lista.lst": the name right-aligned in 15 columns, the points, CR LF.
inline std::string line(const std::string& name, int points) {
    return std::string(15 - name.size(), ' ') + name + std::to_string(points) + "\r\n";
}

}  // namespace vorky_test
