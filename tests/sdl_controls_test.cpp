// The window's controls around the game, in a real SDL window (the
// offscreen video driver): Pause and the lost focus stop the game's time
// until the next key or button, which the game does not see; Ctrl+F11 and
// Ctrl+F12 change the delay unit and say so in the title bar; Ctrl+F10 lets
// go of the pointer; the text screen as a VGA showed it, scaled sharply;
// screenshots at the picture's 4:3 size; the window's smallest size.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/window_host.h"
#include "platform/sdl/window_screen.h"
#include "platform/shared/picture.h"
#include "platform/shared/sharp_scale.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::Frame;
using platform::Interrupt;
using platform::KeyEvent;
using platform::Micros;
using platform::ShowReason;
using platform::sdl::WindowHost;
using namespace vorky_test;

namespace {

class Controls : public testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vorky-controls");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::int16_t driver = platform::DETECT, mode = 0;
        surface_.INITGRAPH(driver, mode, "");
        surface_.SETBKCOLOR(6);
        screen_.write("        *** Vorky v. 4.0a ***\r\n\xC4\xC4\xC4");
    }
    void TearDown() override {
        host_.reset();
        folder_.reset();
    }
    WindowHost& open(int scale = 1, platform::TextLook text = platform::TextLook::Vga) {
        platform::sdl::Options options;
        options.scale = scale;
        options.mute = true;
        options.text = text;
        host_ = std::make_unique<WindowHost>(options, err_);
        return *host_;
    }
    std::string title() const { return SDL_GetWindowTitle(host_->window()); }
    Frame text_frame() const { return {&screen_, nullptr}; }
    Frame stage_frame() const { return {&screen_, &surface_}; }

    std::optional<vorky_test::TempFolder> folder_;
    std::ostringstream err_;
    std::unique_ptr<WindowHost> host_;
    platform::TextScreen screen_;
    platform::Surface surface_;
};

// A typed character: its key, then its text, as SDL gives them.
void push_typed(char c) {
    push_key(static_cast<SDL_Keycode>(c));
    const char text[2] = {c, 0};
    push_text(text);
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Micros real_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST_F(Controls, PauseStopsTheGamesTimeAndTheToneUntilTheNextKeyWhichTheGameDoesNotSee) {
    WindowHost& host = open();
    host.show(text_frame(), ShowReason::KeyWait);
    host.sound(262);
    push_key(SDLK_PAUSE);
    const Micros frozen = host.now();
    EXPECT_TRUE(host.paused());
    EXPECT_EQ(host.tone_hz(), 0u);
    EXPECT_EQ(title(), "Vorky — paused");
    sleep_ms(100);
    EXPECT_EQ(host.now(), frozen);
    // Ctrl+Pause while paused is still Ctrl-Break, and does not resume.
    push_key(SDLK_PAUSE, KMOD_LCTRL);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::Break);
    EXPECT_TRUE(host.paused());
    // A modifier alone does not resume: it may be the start of Ctrl+F12.
    push_key(SDLK_LCTRL, KMOD_LCTRL);
    host.now();
    EXPECT_TRUE(host.paused());

    // The next key resumes; neither it nor its text reach the game.
    push_typed('a');
    const Micros resumed = host.now();
    EXPECT_FALSE(host.paused());
    EXPECT_EQ(host.tone_hz(), 262u);
    EXPECT_EQ(title(), "Vorky");
    EXPECT_LT(resumed - frozen, 20000);
    push_typed('b');
    KeyEvent key = host.next_key();
    EXPECT_EQ(key.kind, KeyEvent::Kind::Byte);
    EXPECT_EQ(key.byte, 'b');
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);
}

TEST_F(Controls, APauseOfTheGameLastsItsLengthOfTheGamesTimeHoweverLongThePlayerPaused) {
    WindowHost& host = open();
    host.show(stage_frame(), ShowReason::Delay);
    const Micros start = host.now();
    const Micros real_start = real_us();
    push_key(SDLK_PAUSE);
    std::thread player([] {
        sleep_ms(300);
        push_key(SDLK_SPACE);
    });
    host.wait_until(start + 50000);
    player.join();
    const Micros end = host.now();
    EXPECT_GE(real_us() - real_start, 300000);
    EXPECT_GE(end - start, 50000);
    EXPECT_LT(end - start, 70000);
}

TEST_F(Controls, LosingTheFocusDuringAStagePausesUntilAKeyOrAButtonAfterComingBack) {
    WindowHost& host = open();
    // On a text screen the focus is not a pause.
    host.show(text_frame(), ShowReason::KeyWait);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    host.now();
    EXPECT_FALSE(host.paused());
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);

    host.show(stage_frame(), ShowReason::Delay);
    push_button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(host.mouse_read().buttons, 1);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    const Micros frozen = host.now();
    EXPECT_TRUE(host.paused());
    EXPECT_EQ(title(), "Vorky — paused");
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    sleep_ms(50);
    EXPECT_EQ(host.now(), frozen);
    EXPECT_TRUE(host.paused());
    // The button that brings the game back is not seen until pressed again.
    push_button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_FALSE(host.paused());
    push_button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(host.mouse_read().buttons, 2);
    push_button(SDL_BUTTON_LEFT, false);
    push_button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(host.mouse_read().buttons, 3);

    // A key brings it back as well, and is not queued.
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    host.now();
    EXPECT_TRUE(host.paused());
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    push_typed('q');
    host.now();
    EXPECT_FALSE(host.paused());
    push_typed('r');
    EXPECT_EQ(host.next_key().byte, 'r');
}

TEST_F(Controls, CtrlF11AndCtrlF12MakeTheDelayUnitLongerAndShorterAndTheTitleSaysSo) {
    WindowHost& host = open();
    host.show(text_frame(), ShowReason::KeyWait);
    push_key(SDLK_F11, KMOD_LCTRL);
    host.now();
    EXPECT_EQ(title(), "Vorky — delay unit 1.25 ms");
    EXPECT_EQ(host.delay_unit(), 1250);
    // The game's time now runs at 1 / 1.25: a pause of 40 ms of it lasts 50.
    Micros t0 = host.now();
    Micros r0 = real_us();
    host.wait_until(t0 + 40000);
    EXPECT_GE(real_us() - r0, 50000 - 500);
    EXPECT_LT(real_us() - r0, 65000);

    for (int i = 0; i < 3; ++i) push_key(SDLK_F12, KMOD_RCTRL);
    host.now();
    EXPECT_EQ(host.delay_unit(), 630);
    EXPECT_EQ(title(), "Vorky — delay unit 0.63 ms");
    // Neither key reached the game, nor did F12 take a screenshot.
    push_typed('k');
    EXPECT_EQ(host.next_key().byte, 'k');
    EXPECT_FALSE(fs::exists("vorky-0001.png"));
    // The note goes after two seconds.
    sleep_ms(2100);
    host.now();
    EXPECT_EQ(title(), "Vorky");
}

TEST_F(Controls, CtrlF10LetsGoOfThePointerAndAClickTakesItAgain) {
    WindowHost& host = open();
    host.show(text_frame(), ShowReason::KeyWait);
    EXPECT_FALSE(host.pointer_held());
    host.show(stage_frame(), ShowReason::Delay);
    EXPECT_TRUE(host.pointer_held());
    host.now();
    EXPECT_EQ(title(), "Vorky — Ctrl+F10 releases the mouse");
    push_key(SDLK_F10, KMOD_LCTRL);
    host.mouse_read();
    EXPECT_FALSE(host.pointer_held());
    EXPECT_EQ(title(), "Vorky");
    // The stage goes on: the next frames do not take the pointer back.
    host.show(stage_frame(), ShowReason::Delay);
    EXPECT_FALSE(host.pointer_held());
    // A click takes it, and is not a steering press.
    push_button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_TRUE(host.pointer_held());
    EXPECT_EQ(title(), "Vorky — Ctrl+F10 releases the mouse");
    push_button(SDL_BUTTON_LEFT, false);
    push_button(SDL_BUTTON_LEFT, true);
    EXPECT_EQ(host.mouse_read().buttons, 1);
    // Back on a text screen the pointer is free.
    host.show(text_frame(), ShowReason::KeyWait);
    EXPECT_FALSE(host.pointer_held());
    host.now();
    EXPECT_EQ(title(), "Vorky");
}

TEST_F(Controls, TheTextScreenIsTheVgaPictureScaledSharplyOverTheWholeWindow) {
    for (int scale : {1, 2}) {
        WindowHost& host = open(scale);
        host.show(text_frame(), ShowReason::KeyWait);
        const platform::Picture& shown = host.shown_picture();
        ASSERT_EQ(shown.width(), 720);
        ASSERT_EQ(shown.height(), 400);
        int w = 0, h = 0;
        const auto pixels = window_pixels(host.window(), w, h);
        ASSERT_EQ(w, 640 * scale);
        ASSERT_EQ(h, 480 * scale);
        platform::SharpScaler scaler;
        scaler.prepare(720, 400, w, h);
        std::vector<std::uint32_t> expected(pixels.size());
        scaler.scale(shown, {0, 0, 720, 400}, expected.data(), static_cast<std::size_t>(w));
        EXPECT_EQ(pixels, expected) << "scale " << scale;
        // The text reaches from the top of the window to its bottom.
        bool lit_top = false;
        for (int x = 0; x < w; ++x) lit_top |= pixels[static_cast<std::size_t>(5 * scale) * w + x] != 0xFF000000u;
        EXPECT_TRUE(lit_top);
        host_.reset();
    }
}

// A window of a new size is drawn anew a band at a time, as the game's
// pauses allow; frames shown meanwhile reach it, on bands drawn already or
// not yet, and the window ends with the last frame.
TEST_F(Controls, AWindowOfANewSizeIsDrawnInStepsAndEndsWithTheLastFrame) {
    WindowHost& host = open(1);
    platform::sdl::WindowScreen screen(host.window(), platform::TextLook::Vga, platform::STANDARD_PALETTE);
    screen.redraw_whole();
    screen.show(stage_frame(), false);
    SDL_SetWindowSize(host.window(), 1280, 960);
    screen.refresh();
    ASSERT_TRUE(screen.whole_pending());
    // A clock on which every band takes longer than the budget.
    Micros fake = 0;
    auto now = [&fake] { return fake += 10; };
    int steps = 0;
    for (int i = 0; screen.whole_pending(); ++i) {
        surface_.SETCOLOR(static_cast<std::uint16_t>(1 + i % 14));
        surface_.CIRCLE(20 + (i * 37) % 600, 20 + (i * 53) % 440, 7);
        screen.show(stage_frame(), false);
        screen.redraw_whole(now, 5);
        ++steps;
        ASSERT_LT(steps, 100);
    }
    EXPECT_GT(steps, 20);
    auto expected = std::make_unique<platform::Picture>();
    platform::draw_graphics(surface_, *expected);
    int w = 0, h = 0;
    const auto pixels = window_pixels(host.window(), w, h);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 960);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            ASSERT_EQ(pixels[static_cast<std::size_t>(y) * w + x], expected->at(x / 2, y / 2)) << x << "," << y;
        }
    }
}

TEST_F(Controls, ScreenshotsKeepThePictureAtItsFourToThreeSize) {
    WindowHost& host = open();
    // Taken at the next wait, of what the window shows then.
    host.show(text_frame(), ShowReason::KeyWait);
    push_key(SDLK_F12);
    host.wait_until(host.now() + 1000);
    host.present_now(stage_frame());
    push_key(SDLK_F12);
    host.wait_until(host.now() + 1000);
    auto size_of = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        unsigned char header[24] = {};
        in.read(reinterpret_cast<char*>(header), sizeof header);
        auto be = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        return std::pair{be(16), be(20)};
    };
    EXPECT_EQ(size_of("vorky-0001.png"), (std::pair{720, 540}));
    EXPECT_EQ(size_of("vorky-0002.png"), (std::pair{640, 480}));
}

TEST_F(Controls, TheWindowIsNeverSmallerThanThePictureAtScaleOne) {
    WindowHost& host = open(2);
    // (Set once the first picture is shown.)
    host.present_now({&screen_, nullptr});
    int w = 0, h = 0;
    SDL_GetWindowMinimumSize(host.window(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    SDL_SetWindowSize(host.window(), 300, 200);
    SDL_GetWindowSize(host.window(), &w, &h);
    EXPECT_GE(w, 640);
    EXPECT_GE(h, 480);
}

}  // namespace
