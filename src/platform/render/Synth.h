#pragma once
// Synthesised stand-ins for the game's sound clips: each clip name hashes to
// its own pitch and shape, a short blip for one-shots and a looping little
// tune for looping clips (the music). Mixes into interleaved stereo floats;
// Render allocates nothing, so it can run on the audio thread.
//
// Not thread-safe: the owner locks around every call (SdlAudio locks the
// SDL audio device).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dog {

class Synth {
  public:
    explicit Synth(int sampleRate);

    // `volume` 0..1 is the clip's volume as heard (0 when muted); `gain`
    // scales it further (distance); `pitch` is a playback-rate factor.
    void Play(int voice, std::string_view clip, float volume, bool loop, float pitch = 1,
              float gain = 1);
    void Stop(int voice);
    void StopAll();
    void SetVolume(int voice, float volume);
    void SetPaused(int voice, bool paused);

    // Overwrites `stereo` (left, right, left, ...) with the mix of every
    // playing voice; finished one-shots drop out.
    void Render(std::span<float> stereo);

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int sampleRate() const { return rate_; }
    // The base frequency a clip name plays at, Hz.
    static float BaseFrequency(std::string_view clip);
    // Seconds a one-shot of this clip sounds for.
    static float OneShotLength(std::string_view clip);

  private:
    struct Voice {
        int id = 0;
        std::uint32_t hash = 0;
        float volume = 1, gain = 1, pitch = 1, base = 440;
        float length = 0.2f;  // s, one-shots
        bool loop = false, paused = false;
        double t = 0;      // s played
        double phase = 0;  // radians, one-shots sweep their pitch
    };
    float Sample(Voice& v) const;

    int rate_;
    std::vector<Voice> voices_;
};

}  // namespace dog
