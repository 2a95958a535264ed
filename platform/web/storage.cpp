#include "platform/web/storage.h"

#include <emscripten.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/text_out.h"

// The page's half is storage.js.
EM_JS(int, vorky_storage_size, (const char* name), { return VorkyStorage.size(UTF8ToString(name)); });
EM_JS(void, vorky_storage_read, (const char* name, char* out), { VorkyStorage.read(UTF8ToString(name), out); });
EM_JS(int, vorky_storage_write, (const char* name, const char* bytes, int size),
      { return VorkyStorage.write(UTF8ToString(name), bytes, size); });
EM_JS(void, vorky_storage_refused, (const char* name, const char* bytes, int size),
      { VorkyStorage.refused(UTF8ToString(name), bytes, size); });

namespace platform::web {

void restore_file(const std::string& name) {
    const int size = vorky_storage_size(name.c_str());
    if (size < 0) return;
    std::vector<char> bytes(static_cast<std::size_t>(size) + 1);
    vorky_storage_read(name.c_str(), bytes.data());
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const bool whole = ::write(fd, bytes.data(), static_cast<std::size_t>(size)) == size;
    ::close(fd);
    if (!whole) platform::error_out() << "vorky: could not restore " << name << '\n';
}

bool persist_file(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY);
    if (fd < 0) return true;
    std::vector<char> bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.insert(bytes.end(), buffer, buffer + got);
    ::close(fd);
    if (vorky_storage_write(name.c_str(), bytes.data(), static_cast<int>(bytes.size()))) return true;
    platform::error_out() << "vorky: the browser would not store " << name << "; the page offers it as a download\n";
    vorky_storage_refused(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return false;
}

}  // namespace platform::web
