// The browser host against a page that only takes notes: the picture goes
// to the canvas in its byte order, the Pause key stops the game's time
// until the next key, click or finger (which the game does not see), the
// sound keys tell the page's controls, and a closing tab waits for nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/text_screen.h"
#include "platform/web/browser_keys.h"
#include "platform/web/web_host.h"

using platform::Frame;
using platform::KeyEvent;
using platform::Micros;
using platform::Rect;
using platform::ShowReason;
using platform::web::WebHost;

namespace {

// Notes what the host asked of the page; its clock moves only when the host
// waits.
class NotedPage final : public platform::web::Page {
public:
    void start(WebHost& host) override { host_ = &host; }
    void stop() override { host_ = nullptr; }
    Micros clock() override { return now_; }
    void wait(double timeout_ms, int) override {
        ++waits;
        now_ += timeout_ms > 0 ? static_cast<Micros>(timeout_ms * 1000) : 100;
    }
    void present(const std::uint32_t* pixels, int width, const Rect& part) override {
        parts.push_back(part);
        first_pixel = pixels[static_cast<std::size_t>(part.y) * width + part.x];
    }
    void set_icon(const std::uint32_t*, int size) override { icon_size = size; }
    void set_graphics(bool) override {}
    void set_paused(bool on) override { paused.push_back(on); }
    void set_title(const std::string&) override {}
    void wants(int, const std::string&) override {}
    void screen_words(const std::string&) override {}
    void set_language(const std::string&) override {}
    void show_volume(int volume, bool muted) override { volumes.push_back({volume, muted}); }
    void offer_ghost(bool) override {}
    void ghost_shown(bool) override {}
    void offer_replay() override { replay_offered = true; }
    void replay_paused(bool on) override { replay_pauses.push_back(on); }
    void show_splits(const std::string& lines) override { splits.push_back(lines); }
    void offer_recording(const std::string&) override {}
    void finish(int) override {}

    void pass(Micros us) { now_ += us; }
    bool started_for(const WebHost& host) const { return host_ == &host; }
    bool started() const { return host_ != nullptr; }

    struct Volume {
        int volume;
        bool muted;
        bool operator==(const Volume&) const = default;
    };
    std::vector<Rect> parts;
    std::uint32_t first_pixel = 0;
    int icon_size = 0;
    std::vector<bool> paused;
    std::vector<Volume> volumes;
    int waits = 0;
    bool replay_offered = false;
    std::vector<bool> replay_pauses;
    std::vector<std::string> splits;

private:
    WebHost* host_ = nullptr;
    Micros now_ = 5'000'000;
};

platform::web::BrowserKey key(const char* name, platform::web::BrowserModifiers mods = {}) {
    return platform::web::read_browser_key(name, name, mods);
}

TEST(WebHost, StartsThePageAndLetsItGo) {
    NotedPage page;
    {
        WebHost host(page, true, platform::TextLook::Vga, platform::Palette::Standard, 30);
        EXPECT_TRUE(page.started_for(host));
        EXPECT_EQ(page.volumes, (std::vector<NotedPage::Volume>{{30, true}}));
        EXPECT_GT(page.icon_size, 0);
    }
    EXPECT_FALSE(page.started());
}

TEST(WebHost, PutsThePictureOnTheCanvasInItsByteOrder) {
    NotedPage page;
    WebHost host(page);
    host.canvas_resized(640, 480);
    platform::TextScreen screen;
    platform::Surface surface;
    std::int16_t driver = platform::DETECT, mode = 0;
    surface.INITGRAPH(driver, mode, "");
    surface.SETBKCOLOR(6);  // brown, 0xAA5500
    host.show(Frame{&screen, &surface}, ShowReason::Exit);
    ASSERT_FALSE(page.parts.empty());
    EXPECT_EQ(page.parts.front().w, 640);
    // The bytes R, G, B, A in memory.
    EXPECT_EQ(page.first_pixel, 0xFF0055AAu);
}

// The Pause key, then what resumes (not Shift): the game's time stands
// still between, and what resumed is not the game's.
TEST(WebHost, APauseLastsUntilAKeyAClickOrAFingerWhichTheGameDoesNotSee) {
    enum class By { Key, Click, Finger };
    for (By by : {By::Key, By::Click, By::Finger}) {
        SCOPED_TRACE(static_cast<int>(by));
        NotedPage page;
        WebHost host(page);
        ASSERT_TRUE(host.take_key(key("Pause")));
        const Micros paused_at = host.now();
        page.pass(2'000'000);
        EXPECT_EQ(host.now(), paused_at);
        EXPECT_FALSE(host.take_key(key("Shift")));  // held with others, it resumes nothing
        EXPECT_EQ(page.paused, (std::vector<bool>{true}));
        if (by == By::Key) {
            EXPECT_TRUE(host.take_key(key("a")));
        } else if (by == By::Click) {
            host.pointer(10, 10, 640, 480, 1);
        } else {
            host.touch(10, 10, 640, 480, 1);
        }
        EXPECT_EQ(page.paused, (std::vector<bool>{true, false}));
        EXPECT_EQ(host.mouse_read().buttons, 0);
        page.pass(1000);
        EXPECT_EQ(host.now(), paused_at + 1000);
        // No key came to the game.
        host.page_closing();
        EXPECT_EQ(host.next_key().kind, KeyEvent::Kind::Close);
    }
}

TEST(WebHost, TheSoundKeysAndControlsTellThePage) {
    NotedPage page;
    WebHost host(page, false, platform::TextLook::Vga, platform::Palette::Standard, 40);
    EXPECT_TRUE(host.take_key(key("F6", {true, false, false, false})));  // Ctrl+F6 mutes
    host.set_volume(70);                                                 // a step of the volume is heard
    host.set_muted(true);                                                // the page's button
    EXPECT_EQ(page.volumes, (std::vector<NotedPage::Volume>{{40, false}, {40, true}, {70, false}, {70, true}}));
}

TEST(WebHost, AClosingTabEndsEveryKeyWaitAtOnce) {
    NotedPage page;
    WebHost host(page);
    host.page_closing();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(host.next_key().kind, KeyEvent::Kind::Close);
    EXPECT_EQ(page.waits, 0);
}

// A replay's keys go to its controls (a held Right steps on, a held Space
// pauses once), the page's buttons too; what the replay says shows on the
// page, and the host's own pause is not the replay's.
TEST(WebHost, AReplaysKeysAndButtonsAreItsControls) {
    NotedPage page;
    WebHost host(page);
    platform::ReplayControls controls;
    host.set_replay(&controls);
    EXPECT_TRUE(page.replay_offered);
    EXPECT_TRUE(host.take_key(key(" ")));
    EXPECT_TRUE(host.take_key(key(" "), true));
    EXPECT_TRUE(host.take_key(key("ArrowRight"), true));
    EXPECT_TRUE(host.take_key(key("PageDown")));
    EXPECT_TRUE(host.take_key(key("Pause")));
    host.replay_control(platform::ReplayControl::FromStart);
    using C = platform::ReplayControl;
    std::vector<C> pressed;
    while (auto c = controls.take()) pressed.push_back(*c);
    EXPECT_EQ(pressed, (std::vector<C>{C::PauseOrGo, C::Frame, C::NextStage, C::PauseOrGo, C::FromStart}));
    EXPECT_TRUE(page.paused.empty()) << "the host paused itself";
    controls.tell("speed 2x", true);
    controls.tell("", false);
    EXPECT_EQ(page.replay_pauses, (std::vector<bool>{true, false}));
    // Letters reach no one.
    EXPECT_FALSE(host.take_key(key("a")) && controls.pending());
}

// The splits of a stage's result go beside the canvas, in UTF-8, and away
// when the text screen they came with is cleared.
TEST(WebHost, TheSplitsStandBesideTheCanvasWhileTheirScreenStands) {
    NotedPage page;
    WebHost host(page);
    platform::TextScreen screen;
    host.stage_splits({"Yhteens\x84  511  paras 600  -89"});
    host.show(Frame{&screen, nullptr}, ShowReason::KeyWait);
    host.show(Frame{&screen, nullptr}, ShowReason::KeyWait);
    ASSERT_EQ(page.splits, (std::vector<std::string>{"Yhteens\u00e4  511  paras 600  -89\n"}));
    screen.clear();
    host.show(Frame{&screen, nullptr}, ShowReason::KeyWait);
    EXPECT_EQ(page.splits, (std::vector<std::string>{"Yhteens\u00e4  511  paras 600  -89\n", ""}));
}

}  // namespace
