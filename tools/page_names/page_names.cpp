// Writes the page's names.js: the names the page's scripts share with the
// program, from the program's own tables, so that each is written once: the
// options the page's address may carry, the screens' languages (in the
// order the program tells the keys' words in), the files both use (the
// list, its runs, the practice's bests), the most a link carries, and how
// long a save waits for another's lock.
//
//   vorky_page_names OUT.js

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "app/page_options.h"
#include "app/practice.h"
#include "app/share_link.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/shared/crt_look.h"
#include "platform/shared/steering.h"
#include "platform/web/page_files.h"
#include "scores/kept_runs.h"
#include "scores/lista_file.h"

namespace {

// A JavaScript string of plain text.
std::string js_string(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

std::string names_js() {
    std::string options;
    for (std::string_view name : app::page_option_names()) options += (options.empty() ? "" : ", ") + js_string(name);
    // A table's column of names: the screens' languages, and the names the
    // settings of the look, the steering keys and the pads take.
    const auto names_of = [](const auto& table, auto field) {
        std::string names;
        for (const auto& row : table) names += (names.empty() ? "" : ", ") + js_string(row.*field);
        return names;
    };
    const std::string languages = names_of(platform::LANGUAGE_NAMES, &platform::LanguageName::code);
    const std::string looks = names_of(platform::LOOK_NAMES, &platform::LookName::name);
    const std::string steer_keys = names_of(platform::STEER_KEY_NAMES, &platform::SteerKeyName::name);
    const std::string pad_buttons = names_of(platform::PAD_BUTTON_NAMES, &platform::PadButtonName::name);
    // The best practice drive of each stage, 1 to 5.
    std::string practice_files;
    for (int stage = 1; stage <= app::PRACTICE_STAGES; ++stage)
        practice_files +=
            (stage == 1 ? "" : ", ") +
            js_string((app::practice_folder(scores::LIST_FILE) / app::practice_file_name(stage)).string());
    // clang-format off
    return "// Written by the build (tools/page_names) from the program's own tables: the\n"
           "// options the page's address may carry, the screens' languages, the looks,\n"
           "// the named steering keys (besides a letter or a digit) and pad buttons, the\n"
           "// files the page and the program share, the most a link carries, and how\n"
           "// long a save waits for another's lock. Not to be edited.\n"
           "var VorkyNames = {\n"
           "  OPTIONS: [" + options + "],\n"
           "  LANGUAGES: [" + languages + "],\n"
           "  LOOKS: [" + looks + "],\n"
           "  STEER_KEYS: [" + steer_keys + "],\n"
           "  PAD_BUTTONS: [" + pad_buttons + "],\n"
           "  LIST_FILE: " + js_string(scores::LIST_FILE) + ",\n"
           "  RUNS_FOLDER: " + js_string(scores::runs_folder().string()) + ",\n"
           "  PRACTICE_FOLDER: " + js_string(app::practice_folder(scores::LIST_FILE).string()) + ",\n"
           "  PRACTICE_FILES: [" + practice_files + "],\n"
           "  GHOST_FILE: " + js_string(platform::web::GHOST_FILE) + ",\n"
           "  SHARED_RUN_FILE: " + js_string(platform::web::SHARED_RUN_FILE) + ",\n"
           "  LINK_RUN_MAX_BYTES: " + std::to_string(app::LINK_RUN_MAX_BYTES) + ",\n"
           "  LINK_MAX_CHARS: " + std::to_string(app::LINK_MAX_CHARS) + ",\n"
           "  LOCK_PATIENCE_MS: " + std::to_string(platform::files::LOCK_PATIENCE.count()) + ",\n"
           "};\n";
    // clang-format on
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorky_page_names OUT.js\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << names_js();
    out.close();
    if (!out) {
        std::fprintf(stderr, "vorky_page_names: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
