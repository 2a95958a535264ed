#include "app/play.h"

#include "app/around.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "autopilot/autopilot_host.h"
#include "game/rules.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/exit.h"
#include "platform/headless/script_writer.h"
#include "platform/pc.h"
#include "platform/record/recorder.h"
#include "platform/record/replay_host.h"
#include "platform/record/run_tape.h"
#include "platform/record/virtual_host.h"
#include "platform/shared/quote.h"
#include "platform/shared/session_signals.h"
#include "scores/kept_runs.h"
#include "scores/list_keeper.h"
#include "scores/lista.h"

namespace app {
namespace {

using platform::headless::ListEntry;

// The list file's problems name its path, which may come from --dir.
constexpr std::size_t PROBLEM_MAX = 1000;

// What the graphics library said when a drawing came before graphics mode;
// its words were English on every PC, so they are in every language.
const platform::Text GRAPHICS_NOT_INITIALIZED{"BGI Error: Graphics not initialized (use InitGraph)",
                                              "BGI Error: Graphics not initialized (use InitGraph)"};

std::vector<ListEntry> entries_of(const scores::Lista& list) {
    std::vector<ListEntry> entries;
    for (int I = 1; I <= std::clamp<int>(list.LISTA, 0, scores::LIST_SIZE); ++I)
        entries.push_back({list.NIMI[I].substr(0, scores::NAME_LENGTH), list.TULOS[I]});
    return entries;
}

scores::Lista lista_of(const std::vector<ListEntry>& entries) {
    scores::Lista list;
    for (const ListEntry& entry : entries) {
        if (list.LISTA == scores::LIST_SIZE) break;
        ++list.LISTA;
        list.NIMI[list.LISTA] = entry.name;
        list.TULOS[list.LISTA] = entry.points;
    }
    return list;
}

// The list a game starts with: the file's, or the one a recording carries.
struct Start {
    scores::Lista list;
    std::filesystem::path list_file;
    bool unreadable = false;
    bool saves_list = true;
};

Start prepare_start(const Options& options, const Played& played, platform::TextOut& err) {
    Start start;
    // A replay leaves the player's list as it was, unless told otherwise.
    start.saves_list = (!options.replay && !options.timedemo && !played.replay) || options.replay_saves;
    // Practice never writes the list, nor the runs beside it.
    if (options.practice != 0) start.saves_list = false;
    start.list_file = list_file_of(options);
    const scores::LoadResult loaded = scores::load_list(start.list, start.list_file);
    if (loaded.unreadable) {
        err << "vorky: " << platform::escaped(loaded.problem, PROBLEM_MAX) << '\n';
        start.unreadable = true;
    }
    if (played.script != nullptr && played.script->list) {
        // The recording replays from the list it began with. Saving it over
        // another list would lose that one: a list of its own is kept.
        scores::Lista carried = lista_of(*played.script->list);
        if (start.saves_list && start.list.LISTA > 0 &&
            scores::format_list(start.list) != scores::format_list(carried)) {
            err << "vorky: the recording began from another list than "
                << platform::escaped(start.list_file.string(), PROBLEM_MAX) << " holds; that list is left as it is\n";
            start.saves_list = false;
        }
        start.list = std::move(carried);
    }
    return start;
}

// A run kept with the list: its preamble (the list it began from), its
// streams, and for a placed run the result it drove.
std::string kept_run_text(const Options& options, const game::Vorky& vorky, const scores::Lista& list_at_start,
                          const std::string& streams, bool placed, const std::string& name) {
    std::string run =
        recording_preamble("A run kept with the list by vorky " + std::string(VORKY_VERSION) + " on " + now_utc() + ".",
                           options.delay_unit_us, game::pause_class(vorky.PROSESSORI), entries_of(list_at_start)) +
        streams;
    if (placed) run += platform::headless::entry_directive("result", {name, vorky.SUMMA}) + "\n";
    return run + "end\n";
}

// The exit code when the keys run out, told in one line unless the
// recording ends there on purpose.
int exhausted(const Played& played, platform::TextOut& err) {
    if (played.script != nullptr && played.script->ends) {
        // The recording stops here on purpose (a kept run, after the
        // name): the replay ends as a closed replay does.
        return platform::exit_code::QUIT;
    }
    if (played.window_replay) {
        err << "vorky: the recording ends here, before the game does (it was cut short)\n";
        return platform::exit_code::RECORDING_CUT;
    }
    err << "vorky: the input file has no more keys\n";
    return platform::exit_code::INPUT_EXHAUSTED;
}

// The list's save: the keeper's, and around it the host's, for a host that
// keeps the files elsewhere too.
scores::SaveOutcome list_save(scores::ListKeeper& keeper, scores::Lista& list, const Played& played) {
    const auto plain = [&] { return keeper.save(list); };
    return played.around_save && keeper.saves() ? played.around_save(plain) : plain();
}

// The title menu to the game's end, and the exit code each way out of the
// game comes to. The save is called as it is, not through a std::function
// (nor is the quit key's, which comes once the game has left its menu, as
// it does next): the page's save waits for the page's lock, and its build
// leaves std::function as code that never waits.
template <typename Save>
int until_exit(game::Vorky& vorky, platform::Pc& pc, const Options& options, const Played& played, const Save& save,
               platform::TextOut& err) {
    bool quit_key = false;
    vorky.save_list = [&](scores::Lista&) { quit_key = true; };
    const GameEnd end = play_to_end(
        vorky, [&] { pc.console.WRITELN(in(GRAPHICS_NOT_INITIALIZED, options.language)); }, options.practice);
    // The window was closed: the program ends as the quit key ends it.
    if (quit_key || end.ending == Ending::Closed) save();
    if (end.ending == Ending::OutOfKeys) return exhausted(played, err);
    if (end.ending == Ending::TooLong) {
        if (played.too_long) {
            played.too_long(end.why);
        } else {
            err << "vorky: too long to replay: " << end.why << ", the most a run from elsewhere is replayed\n";
        }
    }
    return end.code;
}

// The class a practice is driven at, 0 to ask for it: --processor, or the
// class a practice's recording was driven at.
int practice_class(const Options& options, const Played& played) {
    if (options.processor != 0 || played.script == nullptr) return options.processor;
    return played.script->processor.value_or(0);
}

// The save of the list when the display goes away under the window, in
// place while the game runs, however it leaves (a replay's jump leaves it
// by an exception of its own).
class SaveWhenLost {
public:
    explicit SaveWhenLost(std::function<int()> last_words) { platform::on_session_lost(std::move(last_words)); }
    ~SaveWhenLost() { platform::on_session_lost({}); }
    SaveWhenLost(const SaveWhenLost&) = delete;
    SaveWhenLost& operator=(const SaveWhenLost&) = delete;
};

// How many stages a recording's games begin, all told: the recording played
// through at full speed in front of nothing.
int stages_begun(const platform::headless::Script& recording, const Options& options) {
    class Counter : public platform::HostWrapper {
    public:
        using HostWrapper::HostWrapper;
        void stage_begins(int) override { ++begun; }
        int begun = 0;
    };
    platform::record::VirtualHost nothing;
    Counter counter(nothing);
    Options replaying = options;
    replaying.replay_saves = false;
    platform::NullOut nowhere;
    play_replay(counter, recording, replaying, nullptr, nowhere);
    return counter.begun;
}

int play_game(platform::Host& host, const Options& options, platform::TextOut& err, Start start, const Played& played) {
    platform::record::RunTape tape(host);          // the run behind each entry of the list
    platform::Pc pc(tape, options.delay_unit_us);  // the surface's state, then the console
    grafiikka::Grafiikka unit(pc);                 // the turtle unit's start-up
    game::Vorky vorky(pc, unit);
    vorky.language = options.language;
    scores::ListKeeper keeper(start.list_file, start.saves_list, start.unreadable, start.list);
    vorky.list = std::move(start.list);
    // What the last save came to: told in one line, and in the exit code.
    scores::SaveOutcome saved;
    const auto save = [&] { saved = list_save(keeper, vorky.list, played); };

    if (options.practice != 0) vorky.PROSESSORI = game::class_pause(practice_class(options, played));
    AroundStages around(options, played.replay, vorky, tape, host, keeper, err);

    scores::Lista list_at_run_start;
    vorky.run_begins = [&] {
        list_at_run_start = vorky.list;
        tape.begin();
    };
    vorky.run_placed = [&](int position) {
        const std::string streams = tape.take();
        const std::string name = position != 0 ? vorky.list.NIMI[position] : std::string();
        if (played.placed) played.placed(position, vorky.SUMMA, name);
        const std::string run = kept_run_text(options, vorky, list_at_run_start, streams, position != 0, name);
        if (position != 0 && keeper.saves()) {
            scores::keep_run(keeper.runs(), position, run);
            around.runs_changed();
        }
        if (played.list_changed) played.list_changed(vorky.list, keeper.runs(), run);
    };
    if (played.list_changed) played.list_changed(vorky.list, keeper.runs(), {});

    // The display gone under the window is a closed window too; the host
    // cannot return to the game then, so the save is done from here.
    const auto tell_save_problem = [&] {
        if (saved.problem.empty()) return;
        err << "vorky: " << platform::escaped(saved.problem, PROBLEM_MAX) << '\n';
        err.flush();  // the process may end at once, from the lost display
    };
    // (Only a game that saves says so: a run verified inside the page's
    // game leaves the game's own last words in place.)
    std::optional<SaveWhenLost> save_when_lost;
    if (keeper.saves())
        save_when_lost.emplace([&] {
            save();
            tell_save_problem();
            return saved.failed ? platform::exit_code::LIST_NOT_SAVED : platform::exit_code::QUIT;
        });
    int code = until_exit(vorky, pc, options, played, save, err);
    save_when_lost.reset();
    tell_save_problem();
    // A launcher or a script learns that the player's list was not kept.
    if (code == platform::exit_code::QUIT && saved.failed) code = platform::exit_code::LIST_NOT_SAVED;
    host.nosound();
    pc.console.show(platform::ShowReason::Exit);
    return code;
}

}  // namespace

GameEnd play_to_end(game::Vorky& vorky, const std::function<void()>& graphics_failed, int practice) {
    try {
        try {
            return {Ending::Menu, practice != 0 ? vorky.practice(practice) : vorky.title_menu()};
        } catch (const platform::GraphicsNotInitialized&) {
            // Saying so may meet another way out (a closed window), caught below.
            if (graphics_failed) graphics_failed();
            return {Ending::GraphicsFailed, platform::exit_code::GRAPHICS_FAILED};
        }
    } catch (const platform::QuitRequest&) {
        return {Ending::Closed, platform::exit_code::QUIT};
    } catch (const platform::ProgramExit& exit) {
        return {Ending::Exited, exit.code};
    } catch (const platform::InputExhausted&) {
        return {Ending::OutOfKeys, platform::exit_code::INPUT_EXHAUSTED};
    } catch (const platform::ReplayTooLong& stop) {
        return {Ending::TooLong, platform::exit_code::RECORDING_CUT, stop.why};
    }
}

// The date from the clock's days: the C library's strftime and gmtime
// would be the page's largest script.
std::string now_utc() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto today = floor<days>(now);
    const year_month_day date{today};
    const hh_mm_ss time{now - today};
    const auto two = [](long n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    platform::StringOut text;
    text << static_cast<int>(date.year()) << '-' << two(static_cast<unsigned>(date.month())) << '-'
         << two(static_cast<unsigned>(date.day())) << ' ' << two(time.hours().count()) << ':'
         << two(time.minutes().count()) << ':' << two(time.seconds().count()) << " UTC";
    return text.take();
}

std::string recording_preamble(std::string_view made_by, std::int64_t delay_unit_us, int processor,
                               const std::vector<ListEntry>& list, int practice) {
    const std::string with = practice != 0 ? "--practice " + std::to_string(practice) + " " : std::string();
    platform::StringOut text;
    {
        platform::headless::ScriptWriter writer(text);
        writer.line("format " + std::to_string(platform::headless::NEWEST_FORMAT));
        writer.comment(std::string(made_by) + "\n" +
                       (practice != 0 ? "It replays the same drive at any delay unit:\n"
                                      : "It replays the same game at any delay unit, from the list below:\n") +
                       "  vorky " + with + "--replay FILE              in the window, at its real pace\n" + "  vorky " +
                       with + "--headless --input FILE    a transcript on stdout\n" + "  vorky " + with +
                       "--timedemo FILE            at full speed, timed");
        writer.line("delay-unit " + std::to_string(delay_unit_us));
        if (processor != 0) writer.line("processor " + std::to_string(processor));
        // A practice starts from no list, and leaves it alone.
        if (practice == 0) writer.list(list);
    }
    return text.str();
}

int play_wrapped(platform::Host& host, const Options& options, platform::TextOut* record, platform::TextOut& err,
                 const Played& played) {
    Start start = prepare_start(options, played, err);
    // An input file's mouse lines are for games played by hand: with the
    // driver at the mouse they are not read in a stage.
    std::optional<autopilot::AutopilotHost> autopilot;
    platform::Host& game_host =
        options.autopilot ? autopilot.emplace(host, autopilot::Options{!options.headless, {}}) : host;
    if (record == nullptr) return play_game(game_host, options, err, std::move(start), played);
    // A game's recording holds the processor question's answer among its
    // keys; a practice whose class was given asks none, so its recording
    // names the class.
    const int processor = options.practice != 0 ? practice_class(options, played) : 0;
    const std::string preamble =
        recording_preamble("Recorded by vorky " + std::string(VORKY_VERSION) + " on " + now_utc() + ".",
                           options.delay_unit_us, processor, entries_of(start.list), options.practice);
    platform::record::Recorder recorder(game_host, *record, preamble);
    return play_game(recorder, options, err, std::move(start), played);
}

int play_replay(platform::Host& host, platform::headless::Script recording, const Options& options,
                platform::TextOut* record, platform::TextOut& err, Played played) {
    const platform::headless::Script rest = without_streams(recording);
    played.script = &rest;
    played.replay = true;
    const int stages = played.controls != nullptr ? stages_begun(recording, options) : 0;
    platform::record::ReplayHost replay(host, std::move(recording), played.controls, stages);
    replay.allow_jumps(record == nullptr || played.restart_record != nullptr);
    for (;;) {
        try {
            return play_wrapped(replay, options, record, err, played);
        } catch (const platform::record::ReplayHost::Jump&) {
            // The game from the start again, and the recording being
            // written with it.
            if (played.restart_record) played.restart_record();
            replay.restart();
        }
    }
}

platform::headless::Script without_streams(const platform::headless::Script& script) {
    platform::headless::Script rest = script;
    rest.keys.clear();
    rest.mouse.clear();
    return rest;
}

}  // namespace app
