#include "platform/sdl/window_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/sdl/window_host.h"

namespace platform::sdl {
namespace {

constexpr int AUDIO_RATE = 48000;
constexpr int AUDIO_SAMPLES = 512;

// The sound libraries tell their own troubles on stderr while SDL looks for
// a card; the one line the host writes says what matters to the player.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

void SDLCALL WindowSound::fill(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<WindowSound*>(userdata);
    self->synth_->set(self->hz_.load(std::memory_order_relaxed));
    auto* samples = reinterpret_cast<float*>(stream);
    const int n = len / static_cast<int>(sizeof(float));
    self->synth_->render(samples, n);
    self->gain_->set(self->volume_.load(std::memory_order_relaxed));
    self->gain_->apply(samples, n);
}

std::unique_ptr<WindowSound> WindowSound::open(std::ostream& err, int volume) {
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        err << "vorky: no sound (" << SDL_GetError() << "); the game plays silent\n";
        return nullptr;
    }
    std::unique_ptr<WindowSound> sound(new WindowSound);
    sound->volume_.store(volume, std::memory_order_relaxed);
    SDL_AudioSpec want{};
    want.freq = AUDIO_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = AUDIO_SAMPLES;
    want.callback = &WindowSound::fill;
    want.userdata = sound.get();
    SDL_AudioSpec have{};
    sound->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    quiet.reset();
    if (sound->device_ == 0) {
        err << "vorky: no sound (" << SDL_GetError() << "); the game plays silent\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    sound->rate_ = have.freq;
    sound->synth_.emplace(have.freq);
    sound->gain_.emplace(have.freq, volume);
    SDL_PauseAudioDevice(sound->device_, 0);
    return sound;
}

WindowSound::~WindowSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

// ---------------------------------------------------------------- the volume keys

// A step of the volume also ends a mute: the player wants to hear it.
void WindowHost::change_volume(int volume) {
    volume_ = volume;
    if (muted_) {
        toggle_mute();
        return;
    }
    if (sound_) sound_->set_volume(volume_);
    tell(describe_volume(volume_, false));
}

// The tone goes on underneath, so one that is sounding when the sound comes
// back is heard from where it has got to. Started with --mute there is no
// sound card yet: it is opened now.
void WindowHost::toggle_mute() {
    muted_ = !muted_;
    sound_wanted_ = false;  // opened now or never, as the player chooses
    if (!muted_ && !sound_) {
        sound_ = WindowSound::open(err_, volume_);
        if (sound_) sound_->set(card_hz_);
    }
    if (sound_) sound_->set_volume(muted_ ? 0 : volume_);
    tell(describe_volume(volume_, muted_));
}

}  // namespace platform::sdl
