#include "platform/sdl/window_sound.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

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
    self->synth_->render(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float)));
}

std::unique_ptr<WindowSound> WindowSound::open(std::ostream& err) {
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        err << "vorky: no sound (" << SDL_GetError() << "); the game plays silent\n";
        return nullptr;
    }
    std::unique_ptr<WindowSound> sound(new WindowSound);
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
    SDL_PauseAudioDevice(sound->device_, 0);
    return sound;
}

WindowSound::~WindowSound() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

}  // namespace platform::sdl
