#pragma once
// The texts of the game's screens, in tables with a column a language
// (platform/language.h), each kept beside the code that writes it: the title
// screen and the processor question in menu.cpp, the start signal in
// stages.cpp, the stage's result in peli.cpp, the question after a stage
// practised in practice.cpp; the stages' titles are in the stage table
// (game/rules.h), the list's texts in scores/lista.h. The words of the
// splits shown beside the picture at a stage's result are here too.

#include "platform/language.h"

namespace game {

extern const platform::ScreenText<18> TITLE_SCREEN;
extern const platform::ScreenText<9> PROCESSOR_SCREEN;
// The countdown's last step, after "3..", "2.." and "1..".
extern const platform::Text GO;
// "Pisteesi: " and the points; then, in stages 1 to 4, the judgement.
extern const platform::Text POINTS;
extern const platform::Text PASSED;
extern const platform::Text NEARLY;
extern const platform::Text NOT_ENOUGH;
// After a stage practised: again (U) or leave (L).
extern const platform::ScreenText<6> PRACTICE_SCREEN;
// The splits' words: the stage ("Erikoiskoe 3"), the total so far, and the
// best beside each.
extern const platform::Text SPLIT_STAGE;
extern const platform::Text SPLIT_TOTAL;
extern const platform::Text SPLIT_BEST;

}  // namespace game
