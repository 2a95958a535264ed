#pragma once
// The page's game with the kept runs around it: the list and its runs told
// to the page as they change, or the run the page was opened to play.

#include "app/options.h"
#include "platform/text_out.h"
#include "platform/web/web_host.h"

namespace app {

// Plays the run the page was opened to play (a link's #run=..., a dropped
// file), when there is one, as --replay plays a file; else the game, with
// the page told of the list and its runs at start and after every run.
int play_in_page(platform::web::WebHost& host, const Options& options, platform::TextOut* record);

}  // namespace app
