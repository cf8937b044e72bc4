/*
 * Mixes sound on SDL's audio thread while the game steers it from its own. Open starts the device,
 * which then calls Fill whenever it needs samples. The voice calls change the same synth_ under
 * the device lock, so none lands mid-render; with no device they return at once.
 */
#include "platform/render/SdlAudio.h"

#include <SDL.h>

#include <span>

#include "platform/engine/Console.h"

namespace dog {

namespace {
constexpr float kHalfVolumeDistance =
    15.0f;  // m: a positioned one-shot this far away plays at half volume
}

SdlAudio::~SdlAudio() {
    // Closing ends the callbacks before synth_, which Fill renders from, is destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(Console& console) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        console.Logf("window: no sound ({}); the game plays silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    // Must match the rate synth_ is constructed with, or pitch and tempo shift.
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to what the device takes
    if (!device_) {
        console.Logf("window: no sound device ({}); the game plays silently", SDL_GetError());
        return false;
    }
    // SDL opens devices paused; Fill isn't called until this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Fill(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    // Counts floats, not stereo frames: 1024 frames arrive as 8192 bytes, so 2048 floats.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(bytes) / sizeof(float));
    audio->synth_.Render(out);  // the device is locked while this runs
}

void SdlAudio::Play(int voice, const VoiceInfo& info) {
    if (!device_) return;
    float gain = 1.0f;
    // Fixed at the start, so later listener moves don't change it: 0 m gives 1, 15 m 0.5, 45 m
    // 0.25.
    if (info.positioned)
        gain = 1.0f / (1.0f + glm::length(info.position - listener_) / kHalfVolumeDistance);
    SDL_LockAudioDevice(device_);
    synth_.Play(voice, info.clip, info.volume, info.loop, info.pitch, gain);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Stop(int voice) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_.Stop(voice);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetVolume(int voice, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_.SetVolume(voice, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::SetPaused(int voice, bool paused) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    synth_.SetPaused(voice, paused);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace dog
