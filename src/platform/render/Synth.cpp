#include "platform/render/Synth.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace dog {
namespace {

constexpr float kMaster = 0.35f;
constexpr double kTwoPi = glm::two_pi<double>();
// A pentatonic scale, so whatever the names hash to sounds well together.
constexpr int kScale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
constexpr int kScaleSize = sizeof(kScale) / sizeof(kScale[0]);
constexpr double kNote = 0.28;  // s, one step of a looping tune
constexpr int kTuneSteps = 8;

std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float Semitones(float base, int steps) {
    return base * std::pow(2.0f, static_cast<float>(steps) / 12.0f);
}

}  // namespace

Synth::Synth(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {
    voices_.reserve(64);
}

float Synth::BaseFrequency(std::string_view clip) {
    std::uint32_t h = Hash(clip);
    return Semitones(220.0f, kScale[h % kScaleSize]) * ((h >> 8) & 1 ? 2.0f : 1.0f);
}

float Synth::OneShotLength(std::string_view clip) {
    return 0.12f + 0.05f * static_cast<float>((Hash(clip) >> 12) % 5);
}

void Synth::Play(int voice, std::string_view clip, float volume, bool loop, float pitch,
                 float gain) {
    Stop(voice);
    Voice v;
    v.id = voice;
    v.hash = Hash(clip);
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.gain = std::max(gain, 0.0f);
    v.pitch = pitch > 0 ? pitch : 1.0f;
    v.base = BaseFrequency(clip);
    v.length = OneShotLength(clip);
    v.loop = loop;
    voices_.push_back(v);
}

void Synth::Stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void Synth::StopAll() {
    voices_.clear();
}

void Synth::SetVolume(int voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Synth::SetPaused(int voice, bool paused) {
    for (Voice& v : voices_)
        if (v.id == voice) v.paused = paused;
}

// One sample of a voice, advancing it. A one-shot is a sine with a little
// second harmonic sweeping up or down under a fast decay; a loop steps
// through a tune of eight notes picked from the hash, each note a soft
// triangle with its own decay.
float Synth::Sample(Voice& v) const {
    const double dt = 1.0 / rate_;
    float s = 0;
    if (!v.loop) {
        double t = v.t;
        double sweep = ((v.hash >> 16) & 1) ? 1.0 + 0.6 * t / v.length : 1.0 - 0.35 * t / v.length;
        double f = v.base * v.pitch * sweep;
        double attack = std::min(1.0, t / 0.004);
        double env = attack * std::exp(-5.0 * t / v.length);
        s = static_cast<float>(env * (std::sin(v.phase) + 0.3 * std::sin(2.0 * v.phase)));
        v.phase = std::fmod(v.phase + kTwoPi * f * dt, kTwoPi * 64.0);
    } else {
        double t = v.t * v.pitch;
        int step = static_cast<int>(t / kNote) % kTuneSteps;
        double inNote = std::fmod(t, kNote);
        int degree = static_cast<int>((v.hash >> (step * 3)) % kScaleSize);
        double f = Semitones(v.base * 0.5f, kScale[degree]);
        double x = std::fmod(f * inNote, 1.0);
        double triangle = 4.0 * std::abs(x - 0.5) - 1.0;
        double env = std::min(1.0, inNote / 0.01) * std::exp(-4.0 * inNote);
        double bassF = v.base * 0.25;
        double bass = std::sin(kTwoPi * bassF * std::fmod(t, kNote * 2));
        s = static_cast<float>(0.6 * env * triangle + 0.25 * bass);
    }
    v.t += dt;
    return s;
}

void Synth::Render(std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const std::size_t frames = stereo.size() / 2;
    for (Voice& v : voices_) {
        if (v.paused) continue;
        const float amp = kMaster * v.volume * v.gain;
        for (std::size_t i = 0; i < frames; ++i) {
            if (!v.loop && v.t >= v.length) break;
            float s = Sample(v) * amp;
            stereo[2 * i] += s;
            stereo[2 * i + 1] += s;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.t >= v.length; });
    // A soft limit, so many voices at once bend rather than crack.
    for (float& s : stereo) s = std::tanh(s);
}

}  // namespace dog
