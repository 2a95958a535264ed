#include "platform/web/page_bridge.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/shared/steering.h"
#include "platform/web/screen_keys.h"
#include "platform/web/web_host.h"

// The page's half (page.js and the scripts beside it). vorky_page_wait is
// the one call that unwinds to the browser and comes back.
// clang-format off
EM_JS(void, vorky_page_start, (), {
    VorkyPage.start();
    VorkyPads.start();
});
EM_JS(void, vorky_page_wait, (double timeout_ms, int wake_on), { return VorkyPage.wait(timeout_ms, wake_on); });
EM_JS(void, vorky_page_present, (const void* pixels, int width, int x, int y, int w, int h), {
    VorkyPage.present(pixels, width, x, y, w, h);
});
EM_JS(void, vorky_page_icon, (const void* pixels, int size), { VorkyPage.setIcon(pixels, size); });
EM_JS(void, vorky_page_mode, (int graphics), { VorkyPage.setGraphics(graphics !== 0); });
EM_JS(void, vorky_page_paused, (int paused), { VorkyPage.setPaused(paused !== 0); });
EM_JS(void, vorky_page_finish, (int code), { VorkyPage.finish(code); });
EM_JS(void, vorky_page_wants, (int what, const char* keys, const char* meanings), {
    VorkyPage.wants(what, UTF8ToString(keys), UTF8ToString(meanings));
});
EM_JS(void, vorky_page_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, vorky_page_screen_words, (const char* words), { VorkyReader.screen(UTF8ToString(words)); });
EM_JS(void, vorky_page_language, (const char* code), { VorkyWords.setScreens(UTF8ToString(code)); });
EM_JS(void, vorky_page_recording, (const char* file), { VorkyPage.offerRecording(UTF8ToString(file)); });
EM_JS(void, vorky_page_volume, (int volume, int muted), { VorkyVolume.show(volume, muted !== 0); });
EM_JS(void, vorky_page_ghost, (int on), { VorkyGhost.start(on !== 0); });
EM_JS(void, vorky_page_ghost_shown, (int on), { VorkyGhost.shown(on !== 0); });
EM_JS(void, vorky_page_replay, (), { VorkyReplay.offer(); });
EM_JS(void, vorky_page_replay_paused, (int paused), { VorkyReplay.paused(paused !== 0); });
EM_JS(void, vorky_page_splits, (const char* lines), { VorkySplits.show(UTF8ToString(lines)); });
EM_JS(char*, vorky_page_query, (), {
    // The address's options, and the settings the page remembers, each
    // decoded ("steer-keys=a%2Cd" is --steer-keys=a,d).
    var text = VorkySettings.query(location.search).split('&').map(VorkySettings.decoded).join('&');
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

namespace platform::web {
namespace {

// The host the page's events go to, while there is one.
WebHost* g_host = nullptr;

class BrowserPage final : public Page {
public:
    void start(WebHost& host) override {
        g_host = &host;
        vorky_page_start();
    }
    void stop() override { g_host = nullptr; }
    Micros clock() override { return static_cast<Micros>(emscripten_get_now() * 1000.0); }
    void wait(double timeout_ms, int wake_on) override { vorky_page_wait(timeout_ms, wake_on); }
    void present(const std::uint32_t* pixels, int width, const Rect& part) override {
        vorky_page_present(pixels, width, part.x, part.y, part.w, part.h);
    }
    void set_icon(const std::uint32_t* pixels, int size) override { vorky_page_icon(pixels, size); }
    void set_graphics(bool graphics) override { vorky_page_mode(graphics ? 1 : 0); }
    void set_paused(bool paused) override { vorky_page_paused(paused ? 1 : 0); }
    void set_title(const std::string& title) override { vorky_page_title(title.c_str()); }
    void wants(int what, const std::string& keys, const std::string& meanings) override {
        vorky_page_wants(what, keys.c_str(), meanings.c_str());
    }
    void screen_words(const std::string& words) override { vorky_page_screen_words(words.c_str()); }
    void set_language(const std::string& code) override { vorky_page_language(code.c_str()); }
    void show_volume(int volume, bool muted) override { vorky_page_volume(volume, muted ? 1 : 0); }
    void offer_ghost(bool on) override { vorky_page_ghost(on ? 1 : 0); }
    void ghost_shown(bool on) override { vorky_page_ghost_shown(on ? 1 : 0); }
    void offer_replay() override { vorky_page_replay(); }
    void replay_paused(bool paused) override { vorky_page_replay_paused(paused ? 1 : 0); }
    void show_splits(const std::string& lines) override { vorky_page_splits(lines.c_str()); }
    void offer_recording(const std::string& file) override { vorky_page_recording(file.c_str()); }
    void finish(int code) override { vorky_page_finish(code); }
};

// The key's name and code from the page, in UTF-8.
char g_key_text[64];
char g_code_text[64];

BrowserKey key_in_buffers(BrowserModifiers mods) {
    g_key_text[sizeof g_key_text - 1] = 0;
    g_code_text[sizeof g_code_text - 1] = 0;
    return read_browser_key(g_key_text, g_code_text, mods);
}

}  // namespace

std::vector<std::string> page_arguments() {
    char* query = vorky_page_query();
    std::vector<std::string> args;
    std::string_view rest = query;
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        std::string_view part = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (!part.empty()) args.push_back("--" + std::string(part));
    }
    std::free(query);
    return args;
}

Page& browser_page() {
    static BrowserPage page;
    return page;
}

}  // namespace platform::web

// ---------------------------------------------------------------- the page's events

using platform::web::g_code_text;
using platform::web::g_host;
using platform::web::g_key_text;
using platform::web::key_in_buffers;

extern "C" {

EMSCRIPTEN_KEEPALIVE char* vorky_key_buffer() { return g_key_text; }
EMSCRIPTEN_KEEPALIVE char* vorky_code_buffer() { return g_code_text; }

// A key-down whose key and code are in the buffers above. Returns 0 when
// the key is the browser's, 1 when the game takes it, 2 for full screen and
// 3 for a screenshot (the page does those two).
EMSCRIPTEN_KEEPALIVE int vorky_key_down(int ctrl, int alt, int shift, int alt_graph, int repeat) {
    const platform::web::BrowserKey key = key_in_buffers({ctrl != 0, alt != 0, shift != 0, alt_graph != 0});
    if (key.for_browser) return 0;
    using Kind = platform::KeyAction::Kind;
    switch (key.action.kind) {
        case Kind::ToggleFullscreen: return 2;
        case Kind::Screenshot: return 3;
        default: break;
    }
    if (g_host == nullptr) return key.action.kind == Kind::None && key.typed.empty() ? 0 : 1;
    return g_host->take_key(key, repeat != 0) ? 1 : 0;
}

// A key-up whose key and code are in the buffers: 1 when the game's host
// takes it (a steering key), else 0.
EMSCRIPTEN_KEEPALIVE int vorky_key_up() {
    const platform::web::BrowserKey key = key_in_buffers({});
    return g_host != nullptr && g_host->key_up(key) ? 1 : 0;
}

// The page's volume control (0-100) and sound button.
EMSCRIPTEN_KEEPALIVE void vorky_set_volume(int volume) {
    if (g_host != nullptr) g_host->set_volume(volume);
}

EMSCRIPTEN_KEEPALIVE void vorky_set_mute(int mute) {
    if (g_host != nullptr) g_host->set_muted(mute != 0);
}

// One gamepad as the two buttons: its buttons pressed (a bit each, in the
// standard layout's order) and its triggers (0 to 1), by the chosen pad
// buttons.
EMSCRIPTEN_KEEPALIVE int vorky_pad_buttons(int pressed, double left_trigger, double right_trigger) {
    platform::PadState pad;
    pad.pressed = static_cast<unsigned>(pressed);
    pad.left_trigger = left_trigger;
    pad.right_trigger = right_trigger;
    return g_host != nullptr ? g_host->pad_buttons(pad) : platform::pad_buttons(pad);
}

// The buttons the page's gamepads hold: bit 0 left, bit 1 right.
EMSCRIPTEN_KEEPALIVE void vorky_gamepads(int buttons) {
    if (g_host != nullptr) g_host->gamepads(buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_pointer(int x, int y, int width, int height, int buttons) {
    if (g_host != nullptr) g_host->pointer(x, y, width, height, buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_touch(int x, int y, int width, int height, int buttons) {
    if (g_host != nullptr) g_host->touch(x, y, width, height, buttons);
}

EMSCRIPTEN_KEEPALIVE void vorky_refresh_interval(int us) {
    if (g_host != nullptr) g_host->set_refresh_interval(us);
}

EMSCRIPTEN_KEEPALIVE void vorky_canvas_resized(int width, int height) {
    if (g_host != nullptr) g_host->canvas_resized(width, height);
}

// Where the picture goes in an area of the given size (in the screen's
// pixels): x, y, width, height.
EMSCRIPTEN_KEEPALIVE int* vorky_place_picture(int width, int height) {
    static int placed[4];
    const platform::Rect r = platform::web::place_on_page(width, height);
    placed[0] = r.x;
    placed[1] = r.y;
    placed[2] = r.w;
    placed[3] = r.h;
    return placed;
}

// How many times the game has read the mouse (a stage's frames); the
// browser's tests steer by it.
EMSCRIPTEN_KEEPALIVE double vorky_mouse_reads() {
    return g_host != nullptr ? static_cast<double>(g_host->mouse_reads()) : 0;
}

EMSCRIPTEN_KEEPALIVE void vorky_ghost_show(int on) {
    if (g_host != nullptr) g_host->show_ghost(on != 0);
}

// The page has put the recording to race in place; the line that says why
// it cannot be raced, or the empty one.
EMSCRIPTEN_KEEPALIVE const char* vorky_ghost_chosen() {
    static std::string said;
    said = g_host != nullptr ? g_host->ghost_chosen() : std::string{};
    return said.c_str();
}

// A replay's control from the page's buttons, as ReplayControl numbers it.
EMSCRIPTEN_KEEPALIVE void vorky_replay_control(int control) {
    if (g_host != nullptr && control >= 0 && control <= static_cast<int>(platform::ReplayControl::FromStart))
        g_host->replay_control(static_cast<platform::ReplayControl>(control));
}

EMSCRIPTEN_KEEPALIVE void vorky_focus_lost() {
    if (g_host != nullptr) g_host->focus_lost();
}

EMSCRIPTEN_KEEPALIVE void vorky_page_closing() {
    if (g_host != nullptr) g_host->page_closing();
}

EMSCRIPTEN_KEEPALIVE void vorky_render_audio(float* out, int n, int rate) {
    if (g_host != nullptr) g_host->render_audio(out, n, rate);
    else std::fill(out, out + n, 0.0f);
}

EMSCRIPTEN_KEEPALIVE float* vorky_audio_buffer(int n) {
    static float* buffer = nullptr;
    static int size = 0;
    if (n > size) {
        delete[] buffer;
        buffer = new float[static_cast<std::size_t>(n)];
        size = n;
    }
    return buffer;
}

}  // extern "C"
