/*
 * Forwards restoring, storing and locking to the page's VorkyStorage script. StoredSave ties them
 * into one order: lock, restore, the caller's own writes, store(), unlock.
 */
#include "platform/web/storage.h"

#include <emscripten.h>

// The page's half is storage.js; vorky_storage_lock waits, as vorky_page_wait does.
// clang-format off
EM_JS(void, vorky_storage_restore, (), { VorkyStorage.restore(); });
EM_JS(int, vorky_storage_persist, (), { return VorkyStorage.persist(); });
EM_JS(void, vorky_storage_persist_practice, (), { VorkyStorage.persistPractice(); });
EM_JS(int, vorky_storage_lock, (), { return VorkyStorage.lock(); });
EM_JS(void, vorky_storage_unlock, (), { VorkyStorage.unlock(); });
EM_JS(void, vorky_storage_say, (const char* text), { VorkyPage.say(UTF8ToString(text)); });
// clang-format on

namespace platform::web {

void restore_stored() { vorky_storage_restore(); }

void persist_practice() { vorky_storage_persist_practice(); }

StoredSave::StoredSave() {
    waited_too_long_ = vorky_storage_lock() < 0;
    // Restoring comes after the lock, so that the save builds on what another tab stored while
    // this one waited.
    vorky_storage_restore();
}

StoredSave::~StoredSave() { vorky_storage_unlock(); }

Stored StoredSave::store() {
    const int refused = vorky_storage_persist();
    // The script answers with a bit for each refusal: 2 means the list was stored but not every
    // run.
    return {(refused & 1) == 0, (refused & 2) == 0};
}

void say_on_page(const std::string& text) { vorky_storage_say(text.c_str()); }

}  // namespace platform::web
