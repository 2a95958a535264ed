#include "platform/web/storage.h"

#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

EM_JS(int, vorky_storage_size, (const char* name), { return VorkyPage.storedSize(UTF8ToString(name)); });
EM_JS(void, vorky_storage_read, (const char* name, char* out), { VorkyPage.readStored(UTF8ToString(name), out); });
EM_JS(int, vorky_storage_write, (const char* name, const char* bytes, int size),
      { return VorkyPage.writeStored(UTF8ToString(name), bytes, size); });

namespace platform::web {

void restore_file(const std::string& name) {
    const int size = vorky_storage_size(name.c_str());
    if (size < 0) return;
    std::vector<char> bytes(static_cast<std::size_t>(size) + 1);
    vorky_storage_read(name.c_str(), bytes.data());
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), size);
}

void persist_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!vorky_storage_write(name.c_str(), bytes.data(), static_cast<int>(bytes.size())))
        std::cerr << "vorky: the browser would not store " << name << '\n';
}

}  // namespace platform::web
