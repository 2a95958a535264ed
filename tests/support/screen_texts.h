#pragma once
// Every text of the game's screens that stands alone, from the tables of
// every language (platform/language.h), with how much of its row it leaves
// for what follows it there (the points, the typed name).

#include <cstddef>
#include <vector>

#include "game/rules.h"
#include "game/texts.h"
#include "platform/language.h"
#include "scores/lista.h"

namespace vorky_test {

struct TableText {
    const char* what;
    platform::Text text;
    std::size_t room_after = 0;
};

inline std::vector<TableText> every_text() {
    std::vector<TableText> texts;
    auto rows = [&](const char* what, const auto& screen) {
        for (std::size_t row = 0; row < screen[0].size(); ++row) {
            platform::Text text;
            for (std::size_t l = 0; l < platform::LANGUAGES; ++l) text[l] = screen[l][row];
            texts.push_back({what, text});
        }
    };
    rows("title screen", game::TITLE_SCREEN);
    rows("processor question", game::PROCESSOR_SCREEN);
    rows("practice question", game::PRACTICE_SCREEN);
    for (const game::Stage& stage : game::STAGE_TABLE) texts.push_back({"stage title", stage.title});
    // The countdown's steps before it: "3..2..1..".
    texts.push_back({"start signal", game::GO, 9});
    // The points: up to "-32768".
    texts.push_back({"points", game::POINTS, 6});
    texts.push_back({"passed", game::PASSED});
    texts.push_back({"nearly", game::NEARLY});
    texts.push_back({"not enough", game::NOT_ENOUGH});
    texts.push_back({"congratulations", scores::CONGRATULATIONS});
    // A name the list keeps whole, 15 characters.
    texts.push_back({"name prompt", scores::NAME_PROMPT, scores::NAME_LENGTH});
    texts.push_back({"list heading", scores::LIST_HEADING});
    texts.push_back({"press Esc", scores::PRESS_ESC});
    return texts;
}

}  // namespace vorky_test
