// Vorky in a browser tab: the game on the page's canvas, its list kept in
// the browser's storage between visits. The page's address may carry
// options as a command line would: ?delay-unit=200&mute.

#include <iostream>
#include <variant>

#include "app/options.h"
#include "app/play.h"
#include "platform/web/storage.h"
#include "platform/web/web_host.h"
#include "scores/lista_file.h"

namespace {

constexpr int EXIT_USAGE = 2;

}  // namespace

int main() {
    auto parsed = app::parse_options(platform::web::page_arguments());
    std::string problem;
    if (auto* error = std::get_if<app::UsageError>(&parsed)) {
        problem = error->message;
    } else {
        const app::Options& o = std::get<app::Options>(parsed);
        if (o.headless || o.help || o.version || o.scale != 0 || o.fullscreen)
            problem = "only delay-unit and mute work in the page's address";
    }
    platform::web::restore_file(scores::LIST_FILE);
    const app::Options options = problem.empty() ? std::get<app::Options>(parsed) : app::Options{};
    platform::web::WebHost host(options.mute);
    if (!problem.empty()) {
        std::cerr << "vorky: " << problem << '\n';
        host.finish(EXIT_USAGE);
        return EXIT_USAGE;
    }
    const int code = app::play(host, options, std::cerr);
    platform::web::persist_file(scores::LIST_FILE);
    host.finish(code);
    return code;
}
