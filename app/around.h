#pragma once
// What the program does around the game's stages, besides keeping the
// list: at each stage's result the splits against the player's bests, told
// to the host to show beside the picture; and in practice, the best drive
// of the stage kept beside the list.

#include <optional>

#include "app/options.h"
#include "app/practice.h"
#include "app/splits.h"
#include "game/vorky.h"
#include "platform/host.h"
#include "platform/record/run_tape.h"
#include "platform/text_out.h"
#include "scores/list_keeper.h"

namespace app {

class AroundStages {
public:
    // Sets the game's hooks. `replay`: the game is a replay (of a game or a
    // practice), which shows no splits and keeps no best.
    AroundStages(const Options& options, bool replay, game::Vorky& vorky, platform::record::RunTape& tape,
                 platform::Host& host, scores::ListKeeper& keeper, platform::TextOut& err);

    // A run entered the list: its runs' bests are taken anew.
    void runs_changed() { kept_.reset(); }

private:
    Bests bests();
    void practised(int stage, std::int16_t points);

    const Options& options_;
    game::Vorky& vorky_;
    platform::record::RunTape& tape_;
    platform::Host& host_;
    scores::ListKeeper& keeper_;
    platform::TextOut& err_;
    PracticeBests practice_;
    std::optional<Bests> kept_;
};

// The recording of a practice drive as its best is kept: the preamble,
// the streams the drive read, and its end.
std::string practice_run_text(const Options& options, int stage, std::int16_t PROSESSORI, const std::string& streams);

}  // namespace app
