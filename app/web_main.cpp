// Vorky in a browser tab: the game on the page's canvas, its list kept in
// the browser's storage between visits.

#include <iostream>

#include "app/options.h"
#include "app/play.h"
#include "platform/web/storage.h"
#include "platform/web/web_host.h"
#include "scores/lista_file.h"

int main() {
    platform::web::restore_file(scores::LIST_FILE);
    platform::web::WebHost host;
    const int code = app::play(host, app::Options{}, std::cerr);
    platform::web::persist_file(scores::LIST_FILE);
    host.finish(code);
    return code;
}
