#pragma once
// The text screen as words for the page's screen reader: what a player
// reads on it, row by row, in UTF-8.

#include <string>

#include "platform/text_screen.h"

namespace platform::web {

// Each row without its trailing spaces, one a line ('\n' between them), in
// UTF-8; the empty rows below the last with text are left out, so a cleared
// screen is the empty text.
std::string screen_words(const TextScreen& screen);

}  // namespace platform::web
