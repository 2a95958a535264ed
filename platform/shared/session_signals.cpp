#include "platform/shared/session_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include <unistd.h>

namespace platform {
namespace {

volatile std::sig_atomic_t g_break = 0;
volatile std::sig_atomic_t g_close = 0;
volatile std::sig_atomic_t g_breaks = 0;  // SIGINTs since the handlers went in

// Ctrl-Break waits for the game's next text output, which a long stage may
// put off for hours; a second Ctrl+C does not wait.
constexpr char SECOND_BREAK[] = "vorky: a second Ctrl+C: the program ends now, as a closed window ends it\n";

extern "C" void on_signal(int signal) {
    if (signal != SIGINT) {
        g_close = 1;
    } else if (g_breaks == 0) {
        g_breaks = 1;
        g_break = 1;
    } else {
        if (g_breaks == 1) {
            const int saved_errno = errno;
            [[maybe_unused]] const ssize_t n = ::write(2, SECOND_BREAK, sizeof SECOND_BREAK - 1);
            errno = saved_errno;
        }
        g_breaks = 2;
        g_close = 1;
    }
}

constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3]{};
int g_installed = 0;  // hosts alive that take the signals

}  // namespace

SessionSignals::SessionSignals() {
    if (g_installed++ > 0) return;
    g_break = 0;
    g_close = 0;
    g_breaks = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(SIGNALS[i], nullptr, &g_previous[i]);
        // Started by nohup, the program stays deaf to the hangup it asked for.
        if (SIGNALS[i] == SIGHUP && g_previous[i].sa_handler == SIG_IGN) continue;
        sigaction(SIGNALS[i], &action, nullptr);
    }
}

SessionSignals::~SessionSignals() {
    if (--g_installed > 0) return;
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &g_previous[i], nullptr);
}

Interrupt SessionSignals::take() {
    if (g_close) {
        g_close = 0;
        return Interrupt::Close;
    }
    if (g_break) {
        g_break = 0;
        return Interrupt::Break;
    }
    return Interrupt::None;
}

namespace {
std::function<int()> g_last_words;
}  // namespace

void on_session_lost(std::function<int()> last_words) { g_last_words = std::move(last_words); }

void session_lost() {
    int code = 0;
    if (auto last_words = std::exchange(g_last_words, {})) code = last_words();
    std::_Exit(code);
}

}  // namespace platform
