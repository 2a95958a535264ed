#pragma once
// What a touch screen needs to play the text screens: the keys the screen in
// front of the player names, for keys on the page, and where the picture
// goes on a page that may be as small as a phone's.

#include <string>

#include "platform/shared/picture.h"
#include "platform/text_screen.h"

namespace platform::web {

// The keys a text screen offers, as the bytes they type, in the order the
// screen names them: a letter in brackets ("(U)usi peli") or one that begins
// a row before two spaces ("U  new game"), a digit that begins a row
// ("1) 386"), and Esc (27) where a row says "Esc" in any case.
// A screen that names none offers Esc, which ends every wait for Esc.
std::string offered_keys(const TextScreen& screen);

// The picture's 4:3 frame in an area of the page (in the screen's pixels):
// a whole-number scale of 640x480 where one covers nine tenths or more of
// the largest 4:3 frame that fits (a desktop's page), else that largest
// frame, scaled sharply (a phone's); centred.
Rect place_on_page(int width, int height);

}  // namespace platform::web
