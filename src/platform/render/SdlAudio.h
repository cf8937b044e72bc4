#pragma once
// The window's sound: an AudioOutput that plays each voice the AudioSystem
// starts as a synthesised clip through an SDL audio device. Without a sound
// device it reports that once and stays silent; the game plays on.
#include <glm/glm.hpp>

#include <SDL_audio.h>

#include "platform/engine/Audio.h"
#include "platform/render/Synth.h"

namespace dog {

class Console;

class SdlAudio : public AudioOutput {
  public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device; false (and a console line) when there is none.
    bool Open(Console& console);
    bool open() const { return device_ != 0; }

    void Play(int voice, const VoiceInfo& info) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPaused(int voice, bool paused) override;

    // Where the ears are (the main camera), m; positioned one-shots fade with distance.
    void SetListener(glm::vec3 position) { listener_ = position; }

  private:
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    Synth synth_{48000};
    glm::vec3 listener_{0.0f};
};

}  // namespace dog
