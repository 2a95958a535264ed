#pragma once
// The player's settings file, vorky.conf: a "key = value" line for each
// setting, a key being an option's name without its dashes ("scale = 3",
// "mute = yes"), read at start under the command line, which wins. Lines
// starting with '#' and blank lines are the player's own; the window's
// write-back (the full screen and the scale it was left in, and whether the
// ghost was shown) changes only the lines of its keys and keeps every other
// line as it was.

#include <filesystem>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/options.h"

namespace app {

// $XDG_CONFIG_HOME/vorky/vorky.conf, or ~/.config/vorky/vorky.conf; empty
// when neither variable is set.
std::filesystem::path settings_file();

// Applies the settings in text to options. Each line that cannot be used
// (an unknown key, a bad value, no '=') is one line on err, "FILE:LINE: why";
// the other lines still count.
void apply_settings(std::string_view text, const std::string& shown_name, Options& options, std::ostream& err);

// The file's settings applied to options; a missing file holds none. A file
// that is there but cannot be read is one line on err, and false.
bool read_settings(const std::filesystem::path& file, Options& options, std::ostream& err);

// The command line over the settings of file, which is read unless the
// command line says --no-config, --help or --version, or runs headless
// (--headless, --timedemo: what they play is the command line's alone).
std::variant<Options, UsageError> options_with_settings(std::span<const std::string> args,
                                                        const std::filesystem::path& file, std::ostream& err);

// The text with each key set to its value: the key's last line rewritten
// in place, or a new line at the end.
std::string with_settings(std::string_view text, std::span<const std::pair<std::string, std::string>> values);

// Sets the keys in the file (made, with its folder, when missing), replacing
// it whole (platform/files.h): a new file beside it, renamed over it, so
// that a failed write leaves it as it was. A symbolic link is written
// through. Under a lock on its folder the file is read again and only these
// keys change, so that two programs writing back at once keep each other's
// changes. What is no settings file (not a regular file, over the cap) is
// left alone. Returns the one line that says what went wrong, empty when it
// was written.
std::string write_settings(const std::filesystem::path& file,
                           std::span<const std::pair<std::string, std::string>> values);

}  // namespace app
