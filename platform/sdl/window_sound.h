#pragma once
// The speaker as a tone on the sound card, through SDL's audio, at the
// player's volume.

#include <SDL.h>

#include <atomic>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/shared/tone.h"
#include "platform/shared/volume.h"

namespace platform::sdl {

class WindowSound {
public:
    // The sound card, or nothing when there is none: that is told once on
    // err and the game plays silent.
    static std::unique_ptr<WindowSound> open(std::ostream& err, int volume = DEFAULT_VOLUME);
    ~WindowSound();
    WindowSound(const WindowSound&) = delete;
    WindowSound& operator=(const WindowSound&) = delete;

    // The tone's frequency; 0 is silence.
    void set(unsigned hz) { hz_.store(hz, std::memory_order_relaxed); }
    // The volume, 0-100 (0 while muted); the tone goes on underneath.
    void set_volume(int volume) { volume_.store(volume, std::memory_order_relaxed); }
    // The sample rate of the sound card.
    int rate() const { return rate_; }

private:
    WindowSound() = default;
    static void SDLCALL fill(void* userdata, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::atomic<unsigned> hz_{0};
    std::atomic<int> volume_{DEFAULT_VOLUME};
    std::optional<ToneSynth> synth_;
    std::optional<VolumeGain> gain_;
};

}  // namespace platform::sdl
