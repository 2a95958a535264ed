// Gamepads and the steering keys in the window (the offscreen video driver,
// a gamepad of SDL's virtual joysticks): during a stage they hold the two
// mouse buttons, so a stage steered by them on the same schedule as by the
// mouse gives the same mouse reads and the same points; a gamepad pulled
// out lets its buttons go; with the steering keys off, the arrows are keys
// as ever.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules.h"
#include "game/vorky.h"
#include "grafiikka/grafiikka.h"
#include "platform/host_wrapper.h"
#include "platform/pc.h"
#include "platform/sdl/window_host.h"
#include "platform/text_screen.h"
#include "tests/support/sdl_events.h"
#include "tests/support/surface.h"

namespace {

using platform::KeyEvent;
using platform::sdl::WindowHost;
using namespace vorky_test;

// A virtual gamepad with every button and axis of a standard controller.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Vorky test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }
    bool ready() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    void unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        SDL_JoystickDetachVirtual(index_);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class Pads : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The offscreen window has no keyboard focus to give the pads' events.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    }
    void TearDown() override {
        pad_.reset();
        host_.reset();
    }
    WindowHost& open(const platform::Controls& controls = {}) {
        platform::sdl::Options options;
        options.scale = 1;
        options.mute = true;
        options.delay_unit = 1;
        options.controls = controls;
        host_ = std::make_unique<WindowHost>(options, err_);
        return *host_;
    }
    // A pad plugged in, and seen by the window.
    VirtualPad& plug() {
        pad_ = std::make_unique<VirtualPad>();
        EXPECT_TRUE(pad_->ready()) << SDL_GetError();
        host_->mouse_read();
        EXPECT_EQ(host_->gamepads(), 1u);
        return *pad_;
    }
    // The window in a stage: it has shown a graphics frame.
    void enter_stage() {
        surface_ = entered_surface();
        host_->show({&screen_, surface_.get()}, platform::ShowReason::Delay);
    }

    std::ostringstream err_;
    std::unique_ptr<WindowHost> host_;
    std::unique_ptr<VirtualPad> pad_;
    platform::TextScreen screen_;
    std::unique_ptr<platform::Surface> surface_;
};

// Before a given mouse read of the stage, the player presses or lets go.
enum class Act { PressLeft, PressRight, ReleaseLeft, ReleaseRight, ReleaseAll, Unplug };
struct Step {
    int read;
    Act act;
};

// One way of holding the buttons: the controls it is played with, and what
// each act is for it.
struct Steerer {
    const char* name;
    bool pad;
    platform::Controls controls;
    std::function<void(Act, VirtualPad*)> act;
};

platform::Controls steer_keys(const char* names = nullptr) {
    platform::Controls controls;
    controls.steer_keys = true;
    if (names != nullptr) controls.keys = *platform::steer_keys_named(names);
    return controls;
}

platform::Controls pad_buttons_named(const char* names) {
    platform::Controls controls;
    controls.pad = *platform::pad_buttons_named(names);
    return controls;
}

platform::Controls sticky(platform::Controls controls = {}) {
    controls.sticky = true;
    return controls;
}

void mouse(Act act, VirtualPad*) {
    switch (act) {
        case Act::PressLeft: push_button(SDL_BUTTON_LEFT, true); break;
        case Act::PressRight: push_button(SDL_BUTTON_RIGHT, true); break;
        case Act::ReleaseLeft: push_button(SDL_BUTTON_LEFT, false); break;
        case Act::ReleaseRight: push_button(SDL_BUTTON_RIGHT, false); break;
        case Act::ReleaseAll:
        case Act::Unplug:
            push_button(SDL_BUTTON_LEFT, false);
            push_button(SDL_BUTTON_RIGHT, false);
            break;
    }
}

std::function<void(Act, VirtualPad*)> pad_buttons(SDL_GameControllerButton left, SDL_GameControllerButton right) {
    return [left, right](Act act, VirtualPad* pad) {
        switch (act) {
            case Act::PressLeft: pad->button(left, true); break;
            case Act::PressRight: pad->button(right, true); break;
            case Act::ReleaseLeft: pad->button(left, false); break;
            case Act::ReleaseRight: pad->button(right, false); break;
            case Act::ReleaseAll:
                pad->button(left, false);
                pad->button(right, false);
                break;
            case Act::Unplug: pad->unplug(); break;
        }
    };
}

void triggers(Act act, VirtualPad* pad) {
    switch (act) {
        case Act::PressLeft: pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767); break;
        case Act::PressRight: pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000); break;
        case Act::ReleaseLeft: pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0); break;
        case Act::ReleaseRight: pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 3000); break;  // a trigger not quite let go
        case Act::ReleaseAll:
            pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
            pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
            break;
        case Act::Unplug: pad->unplug(); break;
    }
}

std::function<void(Act, VirtualPad*)> keys(SDL_Keycode left, SDL_Keycode right) {
    return [left, right](Act act, VirtualPad*) {
        switch (act) {
            case Act::PressLeft: push_key(left); break;
            case Act::PressRight: push_key(right); break;
            case Act::ReleaseLeft: push_key(left, KMOD_NONE, SDL_KEYUP); break;
            case Act::ReleaseRight: push_key(right, KMOD_NONE, SDL_KEYUP); break;
            case Act::ReleaseAll:
            case Act::Unplug:
                push_key(left, KMOD_NONE, SDL_KEYUP);
                push_key(right, KMOD_NONE, SDL_KEYUP);
                break;
        }
    };
}

// With sticky buttons the player taps where another holds: a tap (a press
// and its release, before the same read) latches a button, the next lets it
// go. The acts of `hold` become taps.
std::function<void(Act, VirtualPad*)> taps(std::function<void(Act, VirtualPad*)> hold) {
    auto latched = std::make_shared<int>(0);
    return [hold, latched](Act act, VirtualPad* pad) {
        const auto tap = [&](int button) {
            hold(button == 1 ? Act::PressLeft : Act::PressRight, pad);
            hold(button == 1 ? Act::ReleaseLeft : Act::ReleaseRight, pad);
            *latched ^= button;
        };
        switch (act) {
            case Act::PressLeft:
                if (!(*latched & 1)) tap(1);
                break;
            case Act::PressRight:
                if (!(*latched & 2)) tap(2);
                break;
            case Act::ReleaseLeft:
                if (*latched & 1) tap(1);
                break;
            case Act::ReleaseRight:
                if (*latched & 2) tap(2);
                break;
            case Act::ReleaseAll:
            case Act::Unplug:
                for (int button : {1, 2})
                    if (*latched & button) tap(button);
                break;
        }
    };
}

// The window in front of the game, acting out the schedule before each read
// and keeping what each read gave.
class ScheduledHost : public platform::HostWrapper {
public:
    ScheduledHost(platform::Host& inner, const std::vector<Step>& steps, std::function<void(Act)> act)
        : HostWrapper(inner), steps_(steps), act_(std::move(act)) {}
    platform::MouseState mouse_read() override {
        for (const Step& step : steps_)
            if (step.read == reads_) act_(step.act);
        ++reads_;
        const platform::MouseState state = inner().mouse_read();
        buttons.push_back(state.buttons);
        return state;
    }
    std::vector<std::int16_t> buttons;

private:
    const std::vector<Step>& steps_;
    std::function<void(Act)> act_;
    int reads_ = 0;
};

struct Driven {
    std::int16_t points = 0;
    std::vector<std::int16_t> buttons;
};

// Stage 1 driven on the schedule, its points and the buttons of every read.
Driven drive_stage(WindowHost& window, const std::vector<Step>& steps, std::function<void(Act)> act) {
    ScheduledHost host(window, steps, std::move(act));
    platform::Pc pc(host, 1);
    grafiikka::Grafiikka g(pc);
    game::Vorky v(pc, g);
    v.PROSESSORI = 300;
    push_key(SDLK_ESCAPE);  // for the result screen, after the stage
    g.GRAFIIKKATILAAN();
    v.draw_stage(1);
    v.PELI(game::stage(1).erase);
    return {v.LASKURI, host.buttons};
}

// A tap of the left button every sixth frame takes the car round the ring;
// the second tap goes on as both buttons (a burst), then the right alone.
// The last tap ends with the pad pulled out, and the car soon meets the verge.
std::vector<Step> schedule() {
    std::vector<Step> steps;
    for (int read = 8, tap = 0; read <= 548; read += 6, ++tap) {
        steps.push_back({read, Act::PressLeft});
        if (tap == 1) {
            steps.push_back({read + 1, Act::PressRight});
            steps.push_back({read + 2, Act::ReleaseLeft});
            steps.push_back({read + 3, Act::ReleaseAll});
        } else {
            steps.push_back({read + 1, read == 548 ? Act::Unplug : Act::ReleaseLeft});
        }
    }
    return steps;
}

TEST_F(Pads, AStageSteeredByAGamepadOrTheSteeringKeysIsTheStageSteeredByTheMouse) {
    const Steerer steerers[] = {
        {"the shoulders",
         true,
         {},
         pad_buttons(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
        {"the d-pad", true, {}, pad_buttons(SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
        {"the triggers", true, {}, triggers},
        {"A and B chosen", true, pad_buttons_named("a,b"),
         pad_buttons(SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B)},
        {"the sticks pressed, chosen", true, pad_buttons_named("ls,rs"),
         pad_buttons(SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK)},
        {"the arrow keys", false, steer_keys(), keys(SDLK_LEFT, SDLK_RIGHT)},
        {"Z and X", false, steer_keys(), keys(SDLK_z, SDLK_x)},
        {"A and D chosen", false, steer_keys("a,d"), keys(SDLK_a, SDLK_d)},
        {"Space and Enter chosen", false, steer_keys("space,enter"), keys(SDLK_SPACE, SDLK_RETURN)},
        {"the mouse with the steering keys on", false, steer_keys(), mouse},
        {"the mouse, sticky", false, sticky(), taps(mouse)},
        {"A and D chosen, sticky", false, sticky(steer_keys("a,d")), taps(keys(SDLK_a, SDLK_d))},
        {"the arrow keys, sticky", false, sticky(steer_keys()), taps(keys(SDLK_LEFT, SDLK_RIGHT))},
    };
    const std::vector<Step> steps = schedule();
    const Driven by_mouse = drive_stage(open(), steps, [](Act a) { mouse(a, nullptr); });
    host_.reset();
    // The schedule steers round the whole ring and past the pass mark;
    // straight on, the car would meet the verge on the 25th frame.
    ASSERT_GT(by_mouse.points, game::PASS);
    ASSERT_NE(std::count(by_mouse.buttons.begin(), by_mouse.buttons.end(), 3), 0);
    for (const Steerer& steerer : steerers) {
        SCOPED_TRACE(steerer.name);
        open(steerer.controls);
        VirtualPad* pad = steerer.pad ? &plug() : nullptr;
        const Driven driven = drive_stage(*host_, steps, [&](Act a) { steerer.act(a, pad); });
        EXPECT_EQ(driven.points, by_mouse.points);
        EXPECT_EQ(driven.buttons, by_mouse.buttons);
        if (steerer.pad) {
            EXPECT_EQ(host_->gamepads(), 0u);  // pulled out at the end
        }
        pad_.reset();
        host_.reset();
    }
}

TEST_F(Pads, APadAndTheMouseHoldAButtonTogetherUntilBothLetGo) {
    WindowHost& host = open();
    VirtualPad& pad = plug();
    enter_stage();
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_EQ(host.mouse_read().buttons, 1);
    push_button(SDL_BUTTON_LEFT, true);
    push_button(SDL_BUTTON_RIGHT, true);
    EXPECT_EQ(host.mouse_read().buttons, 3);
    push_button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(host.mouse_read().buttons, 3);  // the pad still holds it
    pad.unplug();
    EXPECT_EQ(host.mouse_read().buttons, 2);
    EXPECT_EQ(host.gamepads(), 0u);
    // Plugged in again, it steers again.
    VirtualPad& again = plug();
    again.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(host.mouse_read().buttons, 3);
}

TEST_F(Pads, ThePadsButtonsLetGoWhenTheWindowLosesTheFocus) {
    WindowHost& host = open();
    VirtualPad& pad = plug();
    enter_stage();
    pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    EXPECT_EQ(host.mouse_read().buttons, 2);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(host.mouse_read().buttons, 0);
}

std::vector<std::uint8_t> queued_bytes(WindowHost& host) {
    push_key(SDLK_ESCAPE);  // the end of what was typed
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const KeyEvent key = host.next_key();
        if (key.kind != KeyEvent::Kind::Byte || key.byte == 27) return bytes;
        bytes.push_back(key.byte);
    }
}

void type_steering_keys() {
    push_key(SDLK_LEFT);
    push_key(SDLK_LEFT, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_z);
    push_text("z");
    push_key(SDLK_z, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_RIGHT);
    push_key(SDLK_RIGHT, KMOD_NONE, SDL_KEYUP);
}

TEST_F(Pads, WithoutSteeringKeysTheArrowsAndLettersOfAStageAreKeysForTheScreensThatFollow) {
    WindowHost& host = open();
    enter_stage();
    type_steering_keys();
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_EQ(queued_bytes(host), (std::vector<std::uint8_t>{0, 75, 'z', 0, 77}));
}

TEST_F(Pads, WithSteeringKeysTheyHoldTheButtonsInAStageAndAreKeysOnTheTextScreens) {
    WindowHost& host = open(steer_keys());
    // On a text screen: keys as ever.
    type_steering_keys();
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_EQ(queued_bytes(host), (std::vector<std::uint8_t>{0, 75, 'z', 0, 77}));
    // In a stage: the buttons, and nothing for the game's keys.
    enter_stage();
    push_key(SDLK_x);
    push_text("x");
    EXPECT_EQ(host.mouse_read().buttons, 2);
    push_key(SDLK_LEFT);
    push_key(SDLK_LEFT, KMOD_NONE, SDL_KEYDOWN);  // held: it repeats
    EXPECT_EQ(host.mouse_read().buttons, 3);
    push_key(SDLK_x, KMOD_NONE, SDL_KEYUP);
    EXPECT_EQ(host.mouse_read().buttons, 1);
    // Ctrl+Z is not a steering key; the other keys of a stage are kept.
    push_key(SDLK_a);
    push_text("a");
    push_key(SDLK_LEFT, KMOD_NONE, SDL_KEYUP);
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_EQ(queued_bytes(host), (std::vector<std::uint8_t>{'a'}));
}

TEST_F(Pads, ChosenKeysSteerInAStageAndTheDefaultOnesAreKeysAsEver) {
    WindowHost& host = open(steer_keys("a,d"));
    enter_stage();
    push_key(SDLK_a);
    push_text("a");
    EXPECT_EQ(host.mouse_read().buttons, 1);
    push_key(SDLK_LEFT);
    push_key(SDLK_LEFT, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_d);
    push_text("d");
    EXPECT_EQ(host.mouse_read().buttons, 3);
    push_key(SDLK_a, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_d, KMOD_NONE, SDL_KEYUP);
    push_key(SDLK_z);
    push_text("z");
    EXPECT_EQ(host.mouse_read().buttons, 0);
    EXPECT_EQ(queued_bytes(host), (std::vector<std::uint8_t>{0, 75, 'z'}));
}

TEST_F(Pads, AStickyButtonIsLetGoByTheMouseResetAtTheNextStagesStart) {
    WindowHost& host = open(sticky());
    enter_stage();
    push_button(SDL_BUTTON_RIGHT, true);
    push_button(SDL_BUTTON_RIGHT, false);
    EXPECT_EQ(host.mouse_read().buttons, 2);
    EXPECT_EQ(host.mouse_read().buttons, 2);
    host.mouse_reset();
    EXPECT_EQ(host.mouse_read().buttons, 0);
    // A click latches again.
    push_button(SDL_BUTTON_LEFT, true);
    push_button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(host.mouse_read().buttons, 1);
}

}  // namespace
