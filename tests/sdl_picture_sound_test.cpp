// The window's picture at any size, the messages over it, and the volume, in
// a real SDL window (the offscreen video driver) with a sound card that
// writes to a file (the disk audio driver): graphics fill the largest 4:3
// area sharply, or whole multiples with --scaling integer; "paused" and the
// notes show over the picture and go, never in the game's picture; the
// volume scales the tone and the mute key silences it with the tone going
// on underneath.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
#include "platform/shared/screenshot_file.h"
#include "platform/shared/sharp_scale.h"
#include "platform/surface.h"
#include "platform/text_screen.h"
#include "tests/support/sdl_events.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::Frame;
using platform::Micros;
using platform::Picture;
using platform::Rect;
using platform::Scaling;
using platform::ShowReason;
using platform::sdl::WindowHost;
using namespace vorky_test;

namespace {

class PictureAndSound : public testing::Test {
protected:
    void SetUp() override {
        folder_.emplace("vorky-picture-sound");
        sound_file_ = folder_->path() / "sound.raw";
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", sound_file_.c_str(), 1);
        std::int16_t driver = platform::DETECT, mode = 0;
        surface_.INITGRAPH(driver, mode, "");
        // A track's edge: brown on the left, green on the right, every
        // column a colour of its own near the edge.
        surface_.SETFILLSTYLE(1, 6);
        surface_.BAR(0, 0, 319, 479);
        surface_.SETFILLSTYLE(1, 2);
        surface_.BAR(320, 0, 639, 479);
        surface_.SETCOLOR(1);
        surface_.LINE(321, 0, 321, 479);
    }
    void TearDown() override {
        host_.reset();
        folder_.reset();
    }
    WindowHost& open(bool mute = true, int volume = platform::DEFAULT_VOLUME) {
        platform::sdl::Options options;
        options.scale = 1;
        options.mute = mute;
        options.volume = volume;
        host_ = std::make_unique<WindowHost>(options, err_);
        return *host_;
    }
    Frame stage_frame() const { return {&screen_, &surface_}; }

    // The window's pixels, as 0xFFRRGGBB, row by row.
    std::vector<std::uint32_t> window_pixels(int& w, int& h) const {
        return vorky_test::window_pixels(host_->window(), w, h);
    }
    // What the window should show: `picture` scaled sharply onto `placed`,
    // black around it.
    static std::vector<std::uint32_t> expected_window(const Picture& picture, int w, int h, const Rect& placed,
                                                      platform::Look look = platform::Look::Plain) {
        std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h, 0xFF000000u);
        platform::SharpScaler scaler;
        scaler.set_look(look);
        scaler.prepare(picture.width(), picture.height(), placed.w, placed.h);
        scaler.scale(picture, {0, 0, picture.width(), picture.height()},
                     out.data() + static_cast<std::size_t>(placed.y) * w + placed.x, static_cast<std::size_t>(w));
        return out;
    }

    std::optional<vorky_test::TempFolder> folder_;
    fs::path sound_file_;
    std::ostringstream err_;
    std::unique_ptr<WindowHost> host_;
    platform::TextScreen screen_;
    platform::Surface surface_;
};

TEST_F(PictureAndSound, GraphicsFillTheLargestFourToThreeAreaSharplyOrWholeMultiples) {
    WindowHost& host = open();
    struct Case {
        int w, h;
        Scaling scaling;
        Rect placed;
    };
    const Case cases[] = {
        {1366, 768, Scaling::Sharp, {171, 0, 1024, 768}},
        {1500, 700, Scaling::Sharp, {283, 0, 933, 700}},
        {1366, 768, Scaling::Integer, {363, 144, 640, 480}},
        // At a whole multiple both are the picture's pixels repeated.
        {1280, 960, Scaling::Sharp, {0, 0, 1280, 960}},
    };
    auto picture = std::make_unique<Picture>();
    platform::draw_graphics(surface_, *picture);
    for (const Case& c : cases) {
        SDL_SetWindowSize(host.window(), c.w, c.h);
        platform::sdl::WindowScreen screen(host.window(), platform::TextLook::Vga, platform::STANDARD_PALETTE,
                                           c.scaling);
        screen.redraw_whole();
        screen.show(stage_frame(), false);
        EXPECT_EQ(screen.placement_in_window(), c.placed) << c.w << "x" << c.h;
        int w = 0, h = 0;
        const auto pixels = window_pixels(w, h);
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);
        EXPECT_EQ(pixels, expected_window(*picture, w, h, c.placed)) << c.w << "x" << c.h;
        if (c.placed.w == 1280) {
            for (int x = 0; x < w; x += 7) ASSERT_EQ(pixels[static_cast<std::size_t>(x)], picture->at(x / 2, 0)) << x;
        }
        if (c.placed.w == 1024) {
            // 1.6 window pixels a picture pixel: picture column 320 (green)
            // starts at 512, and 321 (blue) covers 513.6 to 515.2, so window
            // pixel 515 is a blend of blue and the green after it.
            const std::uint32_t edge = pixels[static_cast<std::size_t>(300) * w + c.placed.x + 515];
            EXPECT_NE(edge, 0xFF0000AAu);
            EXPECT_NE(edge, 0xFF00AA00u);
            EXPECT_GT(edge & 0xFF, 0u);
            EXPECT_GT((edge >> 8) & 0xFF, 0u);
            EXPECT_EQ(pixels[static_cast<std::size_t>(300) * w + c.placed.x + 514], 0xFF0000AAu);
        }
    }
}

// The window's pixels in the top-right corner, where the messages are.
bool corner_shows_picture(const std::vector<std::uint32_t>& pixels, int w, const Picture& picture) {
    if (w != picture.width()) return false;
    for (int y = 0; y < 40; ++y)
        for (int x = w - 200; x < w; ++x)
            if (pixels[static_cast<std::size_t>(y) * w + x] != picture.at(x, y)) return false;
    return true;
}

TEST_F(PictureAndSound, PausedShowsOverThePictureForAsLongAsThePauseLastsAndNeverInTheGamesPicture) {
    WindowHost& host = open();
    host.present_now(stage_frame());
    auto game = std::make_unique<Picture>();
    platform::draw_graphics(surface_, *game);
    push_key(SDLK_PAUSE);
    host.now();
    ASSERT_TRUE(host.paused());
    EXPECT_EQ(host.messages(), std::vector<std::string>{"paused"});
    EXPECT_TRUE(host.shown_picture() == *game);
    EXPECT_FALSE(host.shown_with_messages() == *game);
    int w = 0, h = 0;  // the window is 640x480
    EXPECT_FALSE(corner_shows_picture(window_pixels(w, h), 640, *game));
    // It stays as long as the pause, however long.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    host.now();
    EXPECT_FALSE(corner_shows_picture(window_pixels(w, h), 640, *game));
    // A key ends it, and the corner is the picture again.
    push_key(SDLK_k);
    host.now();
    EXPECT_FALSE(host.paused());
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(corner_shows_picture(window_pixels(w, h), 640, *game));
}

TEST_F(PictureAndSound, AScreenshotsNoteShowsAndGoesAndTheScreenshotHasNoMessage) {
    WindowHost& host = open();
    host.present_now(stage_frame());
    auto game = std::make_unique<Picture>();
    platform::draw_graphics(surface_, *game);
    push_key(SDLK_PAUSE);  // a message that would be in the screenshot, if any were
    host.now();
    push_key(SDLK_F12);
    host.now();
    push_key(SDLK_k);
    host.wait_until(host.now() + 1000);
    ASSERT_TRUE(fs::exists("vorky-0001.png"));
    EXPECT_EQ(host.messages(), std::vector<std::string>{"vorky-0001.png saved"});
    int w = 0, h = 0;  // the window is 640x480
    EXPECT_FALSE(corner_shows_picture(window_pixels(w, h), 640, *game));
    // The picture saved is the game's: the same bytes as one saved with
    // nothing over it.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    host.now();
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(corner_shows_picture(window_pixels(w, h), 640, *game));
    push_key(SDLK_F12);
    host.wait_until(host.now() + 1000);
    auto bytes = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes("vorky-0001.png"), bytes("vorky-0002.png"));
}

// The CRT look is in what the window shows and in its screenshots, never in
// the game's picture or the surface the game reads its pixels from.
TEST_F(PictureAndSound, TheCrtLookIsInTheWindowAndItsScreenshotsOnly) {
    platform::sdl::Options options;
    options.scale = 1;
    options.mute = true;
    options.look = platform::Look::Crt;
    host_ = std::make_unique<WindowHost>(options, err_);
    WindowHost& host = *host_;
    std::vector<std::int16_t> before;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) before.push_back(surface_.GETPIXEL(x, y));
    }
    host.present_now(stage_frame());
    auto game = std::make_unique<Picture>();
    platform::draw_graphics(surface_, *game);
    EXPECT_TRUE(host.shown_picture() == *game);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) ASSERT_EQ(surface_.GETPIXEL(x, y), before[static_cast<std::size_t>(y) * 640 + x]);
    }
    int w = 0, h = 0;
    const auto shown = window_pixels(w, h);
    ASSERT_EQ(w, 640);
    const Rect all{0, 0, 640, 480};
    EXPECT_EQ(shown, expected_window(*game, w, h, all, platform::Look::Crt));
    EXPECT_NE(shown, expected_window(*game, w, h, all));
    // The screenshot is the same picture, as a PNG.
    push_key(SDLK_F12);
    host.wait_until(host.now() + 1000);
    ASSERT_TRUE(fs::exists("vorky-0001.png"));
    int next = 1;
    fs::create_directory("expected");
    const auto crt = expected_window(*game, 640, 480, all, platform::Look::Crt);
    const auto expected = platform::save_numbered_png("expected", "vorky", next, 640, 480, crt);
    ASSERT_TRUE(expected);
    auto bytes = [](const fs::path& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(bytes("vorky-0001.png"), bytes(*expected));
}

TEST_F(PictureAndSound, TheGamesChangesShowBesideAndAfterAMessageAndUnderItOnlyWhenItIsGone) {
    WindowHost& host = open();
    host.present_now(stage_frame());
    // The volume's note comes over the top-right corner; the game draws a
    // pixel under it and one beside it in the same moment.
    surface_.PUTPIXEL(630, 12, 15);
    surface_.PUTPIXEL(100, 12, 15);
    push_key(SDLK_F8, KMOD_LCTRL);
    host.now();
    ASSERT_EQ(host.messages().size(), 1u);
    host.present_now(stage_frame());
    auto game = std::make_unique<Picture>();
    platform::draw_graphics(surface_, *game);
    int w = 0, h = 0;  // the window is 640x480
    auto pixels = window_pixels(w, h);
    EXPECT_EQ(pixels[12 * 640 + 100], 0xFFFFFFFFu);
    EXPECT_NE(pixels[12 * 640 + 630], 0xFFFFFFFFu);
    // Every pixel is the picture with the note over it.
    const Picture& shown = host.shown_with_messages();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixels[static_cast<std::size_t>(y) * w + x], shown.at(x, y)) << x << "," << y;
    // Gone, the window is the game's picture to the last pixel.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    host.now();
    ASSERT_TRUE(host.messages().empty());
    EXPECT_EQ(window_pixels(w, h), std::vector<std::uint32_t>(game->pixels().begin(), game->pixels().end()));
}

std::vector<float> read_samples(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

struct Capture {
    std::vector<float> samples;
    int rate = 0;
    std::size_t first = 0, last = 0;  // the tone's first and last audible sample
    float peak = 0;
    int crossings = 0;
};

Capture measure(std::vector<float> s, int rate) {
    Capture c;
    c.rate = rate;
    c.first = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        c.peak = std::max(c.peak, std::fabs(s[i]));
        if (std::fabs(s[i]) > 0.005f) {
            c.first = std::min(c.first, i);
            c.last = i;
        }
    }
    for (std::size_t i = c.first + 1; i <= c.last && i < s.size(); ++i) c.crossings += (s[i - 1] < 0) != (s[i] < 0);
    c.samples = std::move(s);
    return c;
}

TEST_F(PictureAndSound, AToneAtVolumeFiftyHasHalfTheAmplitudeOfOneAtAHundredAndIsTheSameTone) {
    Capture at[2];
    const int volumes[2] = {100, 50};
    for (int i = 0; i < 2; ++i) {
        WindowHost& host = open(false, volumes[i]);
        const int rate = host.audio_rate();
        ASSERT_GT(rate, 0) << err_.str();
        host.wait_until(host.now() + 100000);
        host.sound(392);
        host.wait_until(host.now() + 500000);
        host.nosound();
        host.wait_until(host.now() + 200000);
        host_.reset();
        at[i] = measure(read_samples(sound_file_), rate);
        fs::remove(sound_file_);
    }
    ASSERT_GT(at[0].peak, 0.1f);
    EXPECT_NEAR(at[1].peak / at[0].peak, 0.5, 0.01);
    // The same tone: its length (real time, within the sound card's
    // buffers and the waits' lateness) and its frequency.
    for (const Capture& c : at) {
        const double seconds = static_cast<double>(c.last - c.first) / c.rate;
        EXPECT_NEAR(seconds, 0.5, 0.06);
        EXPECT_NEAR(c.crossings / 2.0 / seconds, 392, 392 * 0.02);
    }
    EXPECT_NEAR(static_cast<double>(at[1].last - at[1].first) / at[1].rate,
                static_cast<double>(at[0].last - at[0].first) / at[0].rate, 0.05);
}

TEST_F(PictureAndSound, TheMuteKeySilencesAtOnceAndTheToneComesBackWhereItWouldHaveBeen) {
    WindowHost& host = open(false, 100);
    const int rate = host.audio_rate();
    ASSERT_GT(rate, 0) << err_.str();
    host.wait_until(host.now() + 100000);
    host.sound(262);
    host.wait_until(host.now() + 300000);
    push_key(SDLK_F6, KMOD_LCTRL);
    host.wait_until(host.now() + 300000);
    EXPECT_TRUE(host.muted());
    EXPECT_EQ(host.messages(), std::vector<std::string>{"sound off"});
    EXPECT_EQ(host.tone_hz(), 262u);  // the game's tone goes on
    push_key(SDLK_F6, KMOD_LCTRL);
    host.wait_until(host.now() + 300000);
    EXPECT_FALSE(host.muted());
    EXPECT_EQ(host.messages(), std::vector<std::string>{"volume 100"});
    host.nosound();
    host.wait_until(host.now() + 200000);
    host_.reset();
    const Capture c = measure(read_samples(sound_file_), rate);
    const auto& s = c.samples;
    // The tone's 0.9 s from its start to its end, whatever was muted (the
    // waits are real time, each a little longer than asked).
    ASSERT_LT(c.first, c.last);
    EXPECT_NEAR(static_cast<double>(c.last - c.first) / rate, 0.9, 0.09);
    // A silence in the middle, of about the muted 0.3 s, with sound on
    // either side of it.
    std::size_t quiet_from = 0, quiet_to = 0, run = 0, best = 0;
    for (std::size_t i = c.first; i <= c.last; ++i) {
        if (std::fabs(s[i]) < 1e-4f) {
            if (++run > best) {
                best = run;
                quiet_to = i;
                quiet_from = i + 1 - run;
            }
        } else {
            run = 0;
        }
    }
    EXPECT_NEAR(static_cast<double>(best) / rate, 0.3, 0.05);
    // The ramps down and up take the tone's own 3 ms, not more: silence
    // at once.
    const std::size_t ramp = static_cast<std::size_t>(rate) * 4 / 1000;
    float before = 0, after = 0;
    for (std::size_t i = quiet_from - ramp - 400; i < quiet_from - ramp; ++i)
        before = std::max(before, std::fabs(s[i]));
    for (std::size_t i = quiet_to + ramp; i < quiet_to + ramp + 400; ++i) after = std::max(after, std::fabs(s[i]));
    EXPECT_GT(before, 0.2f);
    EXPECT_GT(after, 0.2f);
    // The wave after the silence is in step with the one before: the
    // rising edges on either side lie a whole number of periods apart.
    auto rising_edge_after = [&](std::size_t from) {
        for (std::size_t i = from; i + 1 < s.size(); ++i)
            if (s[i] < 0 && s[i + 1] >= 0) return i;
        return s.size();
    };
    const std::size_t a = rising_edge_after(quiet_from - ramp - 400);
    const std::size_t b = rising_edge_after(quiet_to + ramp);
    const double period = static_cast<double>(rate) / 262.0;
    const double periods = static_cast<double>(b - a) / period;
    EXPECT_NEAR(periods, std::round(periods), 0.03) << "periods " << periods;
}

TEST_F(PictureAndSound, VolumeKeysStepTheVolumeAndSaySoAndStartedMutedTheSoundCanBeTurnedOn) {
    WindowHost& host = open(true);
    EXPECT_EQ(host.audio_rate(), 0);
    EXPECT_TRUE(host.muted());
    push_key(SDLK_F8, KMOD_LCTRL);  // a step ends a mute, opening the card
    host.now();
    EXPECT_FALSE(host.muted());
    EXPECT_GT(host.audio_rate(), 0);
    EXPECT_EQ(host.volume(), platform::DEFAULT_VOLUME + 10);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"volume 50"});
    for (int i = 0; i < 8; ++i) push_key(SDLK_F8, KMOD_RCTRL);
    host.now();
    EXPECT_EQ(host.volume(), 100);
    for (int i = 0; i < 12; ++i) push_key(SDLK_F7, KMOD_LCTRL);
    host.now();
    EXPECT_EQ(host.volume(), 0);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"volume 0"});
    // None of them reached the game.
    push_key(SDLK_k);
    push_text("k");
    EXPECT_EQ(host.next_key().byte, 'k');
}

}  // namespace
