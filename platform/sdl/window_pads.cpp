// Gamepads and the steering keys in the window: both hold the two mouse
// buttons, in the union that the game reads as its mouse. And what the
// player chose with the window's keys, for the settings file.

#include "platform/sdl/window_pads.h"

#include <algorithm>
#include <utility>

#include "platform/sdl/window_host.h"
#include "platform/shared/steering.h"

namespace platform::sdl {

WindowPads::WindowPads() {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // A controller plugged in already is announced as added by SDL too.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void WindowPads::update(std::int64_t now_us, bool at_once) {
    if (!started_ || (!at_once && now_us - updated_at_ < PADS_POLL_US)) return;
    updated_at_ = now_us;
    SDL_GameControllerUpdate();
}

WindowPads::~WindowPads() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void WindowPads::open(int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    for (SDL_GameController* pad : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(device_index)) pads_.push_back(pad);
}

void WindowPads::close(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
}

bool WindowPads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Its buttons go with it.
            close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION: return true;
        default: return false;
    }
}

namespace {

// SDL's buttons of a controller, as the standard layout names them.
constexpr std::pair<SDL_GameControllerButton, PadButton> PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
};

}  // namespace

std::int16_t WindowPads::held(const PadChoice& choice) const {
    std::int16_t bits = 0;
    for (SDL_GameController* pad : pads_) {
        const auto trigger = [pad](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a) / 32767.0; };
        PadState state;
        for (const auto& [button, ours] : PAD_BUTTONS)
            if (SDL_GameControllerGetButton(pad, button) != 0) state.pressed |= pad_bit(ours);
        state.left_trigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state.right_trigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        bits = static_cast<std::int16_t>(bits | pad_buttons(state, choice));
    }
    return bits;
}

// ---------------------------------------------------------------- the host's side

void WindowHost::set_held(ButtonSource source, std::int16_t bits) {
    switch (buttons_.hold(source, bits, {paused(), in_stage_ && pointer_released_})) {
        case Press::Resumes:
            // Away from the window nothing resumes.
            if (has_focus_) resume();
            break;
        case Press::TakesPointer:
            pointer_released_ = false;
            hold_pointer(true);
            break;
        default: break;
    }
}

bool WindowHost::steering_key(const SDL_KeyboardEvent& event) {
    if (!steer_keys_) return false;
    const bool down = event.type == SDL_KEYDOWN;
    KeyPress press = key_press(event.keysym.sym, event.keysym.mod);
    // A key is let go whatever is held with it by then.
    if (!down) press.ctrl = press.alt = false;
    if (!steering_.take(steering_.which(press), down, in_stage_)) return false;
    if (down) {
        // A letter's text, which follows, is this key's too.
        text_is_key_ = true;
        key_time_ = event.timestamp;
    }
    set_held(ButtonSource::Keys, steering_.held());
    return true;
}

void WindowHost::tell_choices() {
    if (choices_ == nullptr) return;
    choices_->fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    // In full screen, the window it would go back to.
    int w = windowed_w_, h = windowed_h_;
    if (!choices_->fullscreen) SDL_GetWindowSize(window_, &w, &h);
    const bool whole = w > 0 && w % PICTURE_WIDTH == 0 && h == w / PICTURE_WIDTH * PICTURE_HEIGHT;
    choices_->scale = whole ? w / PICTURE_WIDTH : 0;
    choices_->ghost = ghost_.on();
}

}  // namespace platform::sdl
