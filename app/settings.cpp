/*
 * Reads an Options out of "key = value" text and writes chosen keys back without disturbing the
 * other lines. Reading runs from options_with_settings through read_settings and apply_settings to
 * apply_line, and a line that cannot be used costs only itself. Writing runs from write_settings
 * through with_settings. There key_of splits a line by the same rules as apply_line, so the line
 * rewritten is one the reader would take for that key.
 */
#include "app/settings.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/shared/quote.h"

namespace app {
namespace {

constexpr std::size_t FILE_NAME_CHARS = 255;

// The result is a view into the caller's text, so that text must outlive it. '\r' counts as space,
// so a file with CR LF line ends reads like any other.
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Table names carry their two dashes, so "--scale" answers to "scale"; an option listed with
// in_settings needs a name of at least two characters, or substr throws. An option without
// in_settings is reported as unknown, though the command line takes it.
const OptionSpec* setting_named(std::string_view key) {
    for (const OptionSpec& option : option_table())
        if (option.in_settings && option.name.substr(2) == key) return &option;
    return nullptr;
}

// One line: empty when it is used or the player's own, else why not.
std::string apply_line(std::string_view line, Options& options) {
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return {};
    // The first '=' splits the line, so a value may hold more of them: "ghost = a=b.txt" gives the
    // key "ghost" and the value "a=b.txt".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return "not a 'key = value' line: " + platform::quoted(line);
    const std::string_view key = trimmed(line.substr(0, eq));
    const std::string_view value = trimmed(line.substr(eq + 1));
    const OptionSpec* option = setting_named(key);
    if (option == nullptr) return "unknown setting " + platform::quoted(key);
    // An empty value_name marks a flag: apply gets an empty value for it, and the yes or no is
    // settled here.
    if (option->value_name.empty()) {
        const auto on = yes_or_no(value);
        if (!on) return "bad value " + platform::quoted(value) + " for " + std::string(key) + " (yes or no)";
        // Every flag is off unless turned on; "no" leaves it so.
        if (*on) option->apply(options, "");
        return {};
    }
    // The value is applied to a copy, so an apply that fails halfway leaves options as the earlier
    // lines made them.
    Options changed = options;
    if (auto error = option->apply(changed, value)) {
        return error->message.empty() ? std::string(key) + " needs a value" : error->message;
    }
    options = changed;
    return {};
}

// The key of a setting's line, or empty for another line.
std::string_view key_of(std::string_view line) {
    // A comment has no key, so "# scale = 3" is never taken for the line of "scale" and rewritten.
    line = trimmed(line);
    if (line.empty() || line.front() == '#') return {};
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view{} : trimmed(line.substr(0, eq));
}

}  // namespace

std::filesystem::path settings_file() {
    // A relative XDG_CONFIG_HOME is ignored and HOME is tried instead. The empty path at the end
    // makes options_with_settings read no file.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::filesystem::path(config) / "vorky" / "vorky.conf";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".config" / "vorky" / "vorky.conf";
    return {};
}

void apply_settings(std::string_view text, const std::string& shown_name, Options& options, std::ostream& err) {
    // Blank lines and comments are counted too, so the number told is the one an editor shows.
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        ++number;
        const std::string_view line = text.substr(0, end);
        const std::string why = apply_line(line, options);
        if (!why.empty()) err << "vorky: " << shown_name << ":" << number << ": " << why << '\n';
        // A ghost's recording is read when the game starts: one that cannot
        // be raced is told then, at this line.
        if (why.empty() && key_of(line) == "ghost" && options.ghost_file)
            options.ghost_file_setting = shown_name + ":" + std::to_string(number);
        // The newline goes with its line. The cap matters for a last line without one: in "a\nb"
        // the second round has end 1 and size 1, and removing 2 would run past the text.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

bool read_settings(const std::filesystem::path& file, Options& options, std::ostream& err) {
    const std::string shown = platform::escaped(file.string(), FILE_NAME_CHARS);
    const platform::files::Whole text = platform::files::read_whole(file, platform::files::Kind::Settings);
    // No file means no settings, which is no failure, so nothing is told.
    if (text.missing) return true;
    if (!text.bytes) {
        err << "vorky: cannot read the settings " << shown << ": " << text.problem << "; going on without them\n";
        return false;
    }
    apply_settings(*text.bytes, shown, options, err);
    return true;
}

std::variant<Options, UsageError> options_with_settings(std::span<const std::string> args,
                                                        const std::filesystem::path& file, std::ostream& err) {
    // The command line is parsed twice. The first pass finds usage errors and the options that do
    // without settings, before the file is touched; the second starts from the settings, so what
    // the command line says overrides them.
    auto parsed = parse_options(args);
    const auto* plain = std::get_if<Options>(&parsed);
    if (plain == nullptr || plain->no_config || plain->help || plain->version || plain->headless || plain->timedemo ||
        file.empty())
        return parsed;
    Options settled;
    // The result can be ignored: an unreadable file has been told on err and leaves settled at its
    // defaults.
    read_settings(file, settled, err);
    return parse_options(args, settled);
}

std::string with_settings(std::string_view text, std::span<const std::pair<std::string, std::string>> values) {
    std::string out(text);
    for (const auto& [key, value] : values) {
        // The last line of the key is the one that counts.
        std::size_t found = std::string::npos, found_end = 0;
        for (std::size_t start = 0; start < out.size();) {
            const std::size_t end = std::min(out.find('\n', start), out.size());
            if (key_of(std::string_view(out).substr(start, end - start)) == key) {
                found = start;
                found_end = end;
            }
            start = end + 1;
        }
        // The player's spacing inside a rewritten line is not kept: "scale=2" becomes "scale = 3".
        // The newline lies outside the replaced range and stays.
        const std::string line = key + " = " + value;
        if (found != std::string::npos) {
            // A line ending in CR LF keeps its CR.
            const bool cr = found_end > found && out[found_end - 1] == '\r';
            out.replace(found, found_end - found, line + (cr ? "\r" : ""));
        } else {
            // Without this newline the new line would run into a last line that has none, giving
            // "mute = yesscale = 3".
            if (!out.empty() && out.back() != '\n') out += '\n';
            out += line + '\n';
        }
    }
    return out;
}

std::string write_settings(const std::filesystem::path& file,
                           std::span<const std::pair<std::string, std::string>> values) {
    using platform::files::Kind;
    // The link's target is what gets replaced, since a rename over the link would put a plain file
    // in its place. Messages still name the path the caller gave.
    const std::filesystem::path target = platform::files::link_target(file);
    const std::string shown = platform::escaped(file.string(), FILE_NAME_CHARS);
    const auto fail = [&](const std::string& why) { return "cannot save the settings in " + shown + ": " + why; };
    // A bare file name has an empty parent path, which cannot be created or locked; "." stands for
    // it.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return fail("cannot make its folder: " + error.message());
    // Two programs writing back at once take turns, each changing its own
    // keys in what the other left: the folder itself is the lock, so that
    // nothing is left beside the file.
    const platform::files::Lock lock(folder, {});
    const platform::files::Whole old = platform::files::read_whole(target, Kind::Settings);
    // A file that cannot be read is not replaced: its lines would be lost.
    if (!old.bytes && !old.missing) return fail(old.problem + ", so it was left as it was");
    // A missing file counts as empty text, so the new file holds just these keys.
    const std::string text = with_settings(old.bytes.value_or(""), values);
    const auto replaced = platform::files::replace(target, text, Kind::Settings);
    if (!replaced) return fail(replaced.problem);
    // A lock problem is told only now because it does not stop the save: by here the file has been
    // replaced.
    if (!lock.problem().empty())
        return lock.held() ? lock.problem()
                           : "saved the settings in " + shown + " without their lock: " + lock.problem();
    return replaced.problem;
}

}  // namespace app
