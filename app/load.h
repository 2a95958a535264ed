#pragma once
// What the program plays, read before it plays: input files, recordings (a
// file, standard input, or a link's fragment that carries one), the kept run
// of --watch, and the ghost of --ghost. A file that cannot be played is one
// line on err saying why, and nothing is played.

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/ghost.h"
#include "app/options.h"
#include "platform/headless/script.h"
#include "platform/shared/ghost.h"

namespace app {

// A file name repeated in a message is cut after this many characters.
constexpr std::size_t FILE_NAME_CHARS = 255;

// The whole of a file ("-" is standard input), or nullopt after a line
// that says why it cannot be read.
std::optional<std::string> read_input(const std::string& name, std::ostream& err);

// An input file or a recording, or (with link_allowed, for a recording) a
// link's fragment that carries one. A file cut short in its last line plays
// up to the line before, and says so.
std::optional<platform::headless::Script> load_script(const std::string& name, std::ostream& err,
                                                      bool link_allowed = false);

// The kept run of --watch N into watched (left empty without --watch);
// false after a line that says why it cannot be played.
bool load_watched(const Options& options, std::optional<platform::headless::Script>& watched, std::ostream& err);

// The ghost of --ghost: false after a line that says why it cannot be
// raced (a file that is no recording); no source and the game as usual when
// there is simply no run to race yet. kept holds the runs a kept-run ghost
// reads.
bool load_ghost(const Options& options, std::unique_ptr<KeptRuns>& kept, std::unique_ptr<platform::GhostSource>& ghost,
                std::ostream& err);

}  // namespace app
