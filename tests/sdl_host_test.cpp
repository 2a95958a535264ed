// The window host in a real SDL window (the offscreen video driver) with a
// sound card that writes to a file (the disk audio driver): the picture in
// the window's pixels, keys and mouse from SDL events, Ctrl-Break and the
// closed window, screenshots, the pace of frames, and the tone as samples.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/sdl/window_host.h"
#include "platform/shared/picture.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "tests/support/sdl_events.h"
#include "tests/support/surface.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::Frame;
using platform::Interrupt;
using platform::KeyEvent;
using platform::ShowReason;
using platform::sdl::WindowHost;
using namespace vorky_test;

namespace {

// Each test opens its own window in a folder of its own, where screenshots
// and the captured sound land.
class Window : public testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vorky-window");
        sound_file_ = folder_->path() / "sound.raw";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound_file_.c_str(), 1);
    }
    void TearDown() override {
        host_.reset();
        folder_.reset();
    }
    // The text pixels checked here are those of the square look; the VGA
    // look has its own tests (sdl_controls_test.cpp).
    WindowHost& open(int scale = 1, bool mute = false) {
        platform::sdl::Options options;
        options.scale = scale;
        options.mute = mute;
        options.text = platform::TextLook::Square;
        host_ = std::make_unique<WindowHost>(options, err_);
        return *host_;
    }
    // The window's own pixel at (x, y), as 0xRRGGBB.
    std::uint32_t window_pixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(host_->window());
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 | b;
    }
    // Every window pixel against the picture at the given scale, black
    // where the picture is not.
    void expect_window_shows(const platform::Picture& picture, int scale) {
        SDL_Surface* s = SDL_GetWindowSurface(host_->window());
        ASSERT_EQ(s->w, 640 * scale);
        ASSERT_EQ(s->h, 480 * scale);
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                std::uint32_t want = picture.at(x / scale, y / scale) & 0xFFFFFF;
                ASSERT_EQ(window_pixel(x, y), want) << "at " << x << "," << y;
            }
        }
    }

    std::optional<vorky_test::TempFolder> folder_;
    fs::path sound_file_;
    std::ostringstream err_;
    std::unique_ptr<WindowHost> host_;
};

std::uint8_t next_byte(WindowHost& host) {
    KeyEvent k = host.next_key();
    EXPECT_EQ(k.kind, KeyEvent::Kind::Byte);
    return k.byte;
}

// The title screen's first lines, as the menu writes them.
void write_title(platform::TextScreen& screen) {
    screen.write("        *** Vorky v. 4.0a ***\r\n");
    screen.write("        *********************\r\n\r\n\r\n");
    screen.write("Valitse toiminto:\r\n\r\n   (U)usi peli\r\n");
}

TEST_F(Window, ShowsTheTextScreenFromTheFontInLightGreyAtItsScale) {
    for (int scale : {1, 2}) {
        WindowHost& host = open(scale, true);
        platform::TextScreen screen;
        write_title(screen);
        host.show({&screen, nullptr}, ShowReason::KeyWait);
        const auto& font = platform::font::vga16();
        // "V" of Vorky: column 12, row 0; the text starts 40 pixels down.
        int lit = 0;
        for (int line = 0; line < 16; ++line) {
            for (int x = 0; x < 8; ++x) {
                bool on = font['V'][line] & (0x80 >> x);
                lit += on;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        ASSERT_EQ(window_pixel((12 * 8 + x) * scale + dx, (40 + line) * scale + dy),
                                  on ? 0xAAAAAAu : 0u);
                    }
                }
            }
        }
        EXPECT_GT(lit, 10);
        expect_window_shows(host.shown_picture(), scale);
        EXPECT_EQ(host.presents(), 1u);
        host_.reset();
    }
}

// The picture as it should be, drawn apart from the host.
std::unique_ptr<platform::Picture> expected_picture(const Frame& frame) {
    auto p = std::make_unique<platform::Picture>();
    if (frame.graphics != nullptr) {
        platform::draw_graphics(*frame.graphics, *p);
    } else {
        platform::draw_text(*frame.text, false, platform::TextLook::Square, *p);
    }
    return p;
}

TEST_F(Window, ShowsGraphicsInTheShownPaletteAndEveryLaterChange) {
    WindowHost& host = open(2, true);
    platform::TextScreen screen;
    auto surface = vorky_test::entered_surface();
    surface->SETBKCOLOR(6);
    surface->SETCOLOR(2);
    surface->CIRCLE(300, 225, 100);
    host.present_now({&screen, surface.get()});
    EXPECT_EQ(window_pixel(0, 0), 0xAA5500u);
    EXPECT_EQ(window_pixel(400 * 2, 225 * 2 + 1), 0x00AA00u);
    // Small changes far apart, as a stage makes them: the car and the count.
    surface->SETCOLOR(1);
    surface->CIRCLE(600, 460, 7);
    surface->SETFILLSTYLE(platform::SOLIDFILL, 2);
    surface->BAR(0, 0, 200, 7);
    host.present_now({&screen, surface.get()});
    expect_window_shows(*expected_picture({&screen, surface.get()}), 2);
    surface->SETBKCOLOR(8);  // every pixel of index 0 changes its colour
    host.present_now({&screen, surface.get()});
    EXPECT_EQ(window_pixel(1, 1 + 100), 0x555555u);
    expect_window_shows(*expected_picture({&screen, surface.get()}), 2);
    // A pixel in each corner and one alone in the middle of a band.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {333, 250}}) surface->PUTPIXEL(x, y, 14);
    host.present_now({&screen, surface.get()});
    expect_window_shows(*expected_picture({&screen, surface.get()}), 2);
    // Back to text: the whole window again (the cursor is off in the picture
    // drawn apart, so it goes to the row below the last).
    write_title(screen);
    screen.write("\r\n");
    host.present_now({&screen, nullptr});
    EXPECT_EQ(window_pixel(0, 0), 0u);
    EXPECT_EQ(window_pixel(12 * 16 + 2, 80 + 2 * 2), 0xAAAAAAu);  // the "V"'s top left
}

TEST_F(Window, TypedTextBecomesCodePage437AndExtendedKeysTwoBytes) {
    WindowHost& host = open(1, true);
    push_text("\xC3\xA4");  // ä
    push_key(SDLK_UP);
    push_text("\xC3\xB6");  // ö
    EXPECT_EQ(next_byte(host), 0x84);
    EXPECT_EQ(next_byte(host), 0);
    EXPECT_EQ(next_byte(host), 72);
    EXPECT_EQ(next_byte(host), 0x94);
}

TEST_F(Window, AKeyAndItsTextAreOneKey) {
    WindowHost& host = open(1, true);
    // A letter: the key-down gives nothing, its text gives the byte.
    push_key(SDLK_a);
    push_text("a");
    push_key(SDLK_a, KMOD_NONE, SDL_KEYUP);
    // Alt+A brings a text "a" too, which is the same key.
    push_key(SDLK_a, KMOD_LALT);
    push_text("a");
    // Esc gives its byte, and the next key's text is still typed.
    push_key(SDLK_ESCAPE);
    push_key(SDLK_b);
    push_text("b");
    push_text("z");
    const std::vector<std::uint8_t> expected = {'a', 0, 30, 27, 'b', 'z'};
    for (std::uint8_t want : expected) EXPECT_EQ(next_byte(host), want);
}

TEST_F(Window, AKeyWhoseTextNeverComesTypesItselfInItsPlace) {
    WindowHost& host = open(1, true);
    // Keys alone, as a Wayland compositor may send them: each types itself,
    // in order with a key that gives its own bytes.
    push_key(SDLK_u);
    push_key(SDLK_u, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_1);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_j, KMOD_LSHIFT);
    host.now();
    // Then a key with its text: typed once, and from then on only text types.
    push_key(SDLK_t);
    push_text("t");
    push_key(SDLK_l);
    push_text("x");
    push_text("!");
    std::vector<std::uint8_t> typed;
    while (typed.size() < 10 && (typed.empty() || typed.back() != '!')) typed.push_back(next_byte(host));
    EXPECT_EQ(typed, (std::vector<std::uint8_t>{'u', '1', 27, 'J', 't', 'x', '!'}));
}

TEST_F(Window, KeysWaitInTheQueueWhileTheGameIsBusy) {
    WindowHost& host = open(1, true);
    push_text("u");
    // A pause and a mouse read pump the events; the keys stay queued.
    host.wait_until(host.now() + 20000);
    host.mouse_read();
    push_text("1");
    host.wait_until(host.now() + 1000);
    push_key(SDLK_F1);
    host.now();
    EXPECT_EQ(next_byte(host), 'u');
    EXPECT_EQ(next_byte(host), '1');
    EXPECT_EQ(next_byte(host), 0);
    EXPECT_EQ(next_byte(host), 59);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);
}

TEST_F(Window, TheWindowsOwnKeysNeverReachTheGame) {
    WindowHost& host = open(1, true);
    platform::TextScreen screen;
    write_title(screen);
    host.show({&screen, nullptr}, ShowReason::KeyWait);
    std::ofstream("vorky-0002.png") << "not mine to replace";

    push_key(SDLK_F12);
    push_key(SDLK_RETURN, KMOD_LALT);  // full screen
    push_key(SDLK_F12);
    push_key(SDLK_RETURN, KMOD_LALT);  // and back
    push_text("x");
    EXPECT_EQ(next_byte(host), 'x');

    EXPECT_TRUE(fs::exists("vorky-0001.png"));
    EXPECT_TRUE(fs::exists("vorky-0003.png"));
    EXPECT_EQ(fs::file_size("vorky-0002.png"), 19u);
    EXPECT_FALSE(fs::exists("vorky-0004.png"));
    EXPECT_GT(fs::file_size("vorky-0001.png"), 500u);
    EXPECT_EQ(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN, 0u);

    push_key(SDLK_RETURN, KMOD_LALT);
    push_text("y");
    EXPECT_EQ(next_byte(host), 'y');
    EXPECT_NE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_FULLSCREEN, 0u);
}

TEST_F(Window, CtrlBreakAndSigintAreBreakAndAClosedWindowIsClose) {
    WindowHost& host = open(1, true);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);
    push_key(SDLK_PAUSE, KMOD_LCTRL);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::Break);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);  // once

    std::raise(SIGINT);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::Break);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);

    // Read as keys, they come in their place in the stream.
    push_text("q");
    push_key(SDLK_PAUSE, KMOD_RCTRL);
    EXPECT_EQ(next_byte(host), 'q');
    EXPECT_EQ(host.next_key().kind, KeyEvent::Kind::Break);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::Close);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::None);
    SDL_PushEvent(&quit);
    EXPECT_EQ(host.next_key().kind, KeyEvent::Kind::Close);
}

TEST_F(Window, AClosedWindowEndsAPauseAtOnce) {
    WindowHost& host = open(1, true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    platform::Micros start = host.now();
    host.wait_until(start + 30000000);  // half a minute
    EXPECT_LT(host.now() - start, 10000000);
    EXPECT_EQ(host.poll_interrupt(), Interrupt::Close);
}

TEST_F(Window, APauseNeverEndsEarly) {
    WindowHost& host = open(1, true);
    for (platform::Micros length : {0, 1, 300, 1000, 2500, 20000}) {
        platform::Micros when = host.now() + length;
        host.wait_until(when);
        EXPECT_GE(host.now(), when) << length;
    }
}

TEST_F(Window, ShowsAtMostAFrameARefreshAndAlwaysTheLastBeforeAPause) {
    WindowHost& host = open(1, true);
    platform::TextScreen screen;
    auto surface = vorky_test::entered_surface();
    Frame frame{&screen, surface.get()};
    host.show(frame, ShowReason::Delay);
    host.wait_until(host.now() + 1000);
    const std::size_t before = host.presents();
    // A hundred one-unit pauses, about a tenth of a second: a few frames,
    // not a hundred. However long a loaded machine makes them take, no
    // more than one frame a refresh (less the pacer's millisecond of
    // slack) is shown, and one more for the start.
    const platform::Micros start = host.now();
    for (int frames = 0; frames < 100; ++frames) {
        surface->PUTPIXEL(frames % 640, 100, 4);
        const platform::Micros t = host.now();
        host.show(frame, ShowReason::Delay);
        host.wait_until(t + 1000);
    }
    const platform::Micros took = host.now() - start;
    const std::size_t shown = host.presents() - before;
    EXPECT_LE(shown, static_cast<std::size_t>(took / 15000 + 2)) << "in " << took << " us";
    EXPECT_GE(shown, 1u);
    // The frame drawn before a long pause is on the screen by its end, even
    // though it came right after another.
    surface->PUTPIXEL(320, 240, 15);
    host.show(frame, ShowReason::Delay);
    host.wait_until(host.now() + 100000);
    EXPECT_EQ(host.shown_picture().at(320, 240), 0xFFFFFFFFu);
    EXPECT_EQ(window_pixel(320, 240), 0xFFFFFFu);
}

TEST_F(Window, MouseReadsGiveSurfacePixelsAndTheButtonsHeld) {
    WindowHost& host = open(2, true);
    EXPECT_TRUE(host.mouse_reset());
    struct Step {
        Uint8 button;
        bool down;
        int x, y;
        std::int16_t buttons, sx, sy;
    };
    const Step steps[] = {
        {SDL_BUTTON_LEFT, true, 400, 800, 1, 200, 400},    {SDL_BUTTON_RIGHT, true, 401, 801, 3, 200, 400},
        {SDL_BUTTON_MIDDLE, true, 1279, 959, 7, 639, 479}, {SDL_BUTTON_LEFT, false, 0, 0, 6, 0, 0},
        {SDL_BUTTON_RIGHT, false, 3, 5, 4, 1, 2},          {SDL_BUTTON_MIDDLE, false, 3, 5, 0, 1, 2},
    };
    for (const Step& s : steps) {
        push_button(s.button, s.down, s.x, s.y);
        platform::MouseState m = host.mouse_read();
        EXPECT_EQ(m.buttons, s.buttons) << s.x << "," << s.y;
        EXPECT_EQ(m.x, s.sx);
        EXPECT_EQ(m.y, s.sy);
    }
    // A window that loses the focus has no buttons held.
    push_button(SDL_BUTTON_LEFT, true, 10, 10);
    push_button(SDL_BUTTON_RIGHT, true, 10, 10);
    EXPECT_EQ(host.mouse_read().buttons, 3);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(host.mouse_read().buttons, 0);
}

// Reads the captured samples: 32-bit floats, one channel.
std::vector<float> read_samples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

TEST_F(Window, ASoundIsAToneOfItsFrequencyForItsLengthOnTheSoundCard) {
    WindowHost& host = open(1, false);
    const int rate = host.audio_rate();
    ASSERT_GT(rate, 0) << err_.str();
    // The countdown's tone: 4000 units of a quarter millisecond here.
    constexpr platform::Micros UNIT = 250;
    host.wait_until(host.now() + 200000);
    host.sound(262);
    host.wait_until(host.now() + 4000 * UNIT);
    host.nosound();
    host.wait_until(host.now() + 300000);
    host_.reset();  // closes the sound card and its file

    std::vector<float> s = read_samples(sound_file_);
    ASSERT_GT(s.size(), static_cast<std::size_t>(rate));
    std::size_t first = s.size(), last = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) > 0.01f) {
            first = std::min(first, i);
            last = i;
        }
    }
    ASSERT_LT(first, last);
    const double seconds = static_cast<double>(last - first) / rate;
    EXPECT_NEAR(seconds, 1.0, 0.1);
    // Silence before and after it.
    EXPECT_GT(first, static_cast<std::size_t>(rate / 10));
    EXPECT_GT(s.size() - last, static_cast<std::size_t>(rate / 10));
    int crossings = 0;
    for (std::size_t i = first + 1; i <= last; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings / 2.0 / seconds, 262.0, 262.0 * 0.1);
    // And the exact pitch, from the samples between the edges.
    const std::size_t a = first + static_cast<std::size_t>(rate) / 10;
    const std::size_t b = a + static_cast<std::size_t>(rate) / 2;
    int mid = 0;
    for (std::size_t i = a + 1; i < b; ++i) mid += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(mid, 262, 3);
}

TEST_F(Window, MutedHasNoSoundCardAndSaysNothing) {
    WindowHost& host = open(1, true);
    EXPECT_EQ(host.audio_rate(), 0);
    host.sound(262);
    host.nosound();
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Window, WithoutASoundCardItRunsSilentAndSaysSoOnce) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    WindowHost& host = open(1, false);
    EXPECT_EQ(host.audio_rate(), 0);
    host.sound(262);
    host.wait_until(host.now() + 1000);
    host.nosound();
    const std::string said = err_.str();
    EXPECT_NE(said.find("no sound"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST(NoDisplay, IsThrownWhenNoWindowCanBeOpened) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::ostringstream err;
    EXPECT_THROW(platform::sdl::open_window({}, err), platform::sdl::NoDisplay);
}

}  // namespace
