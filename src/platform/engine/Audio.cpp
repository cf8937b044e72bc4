/*
 * Keeps the list of playing voices and moves each one along by itself, so clips start, loop and
 * end the same way with or without an output attached. AudioSource checks that it may play, then
 * has AudioSystem start a voice and record the play; the source keeps only the id of its main
 * voice and looks it up when asked for state. AfterFrame advances the voices and drops those that
 * are finished. Starts, stops, pauses and volume changes are passed on to the output when there is
 * one.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

namespace dog {

namespace {
// Added before comparing a position with a clip's length, since summed frame times can land just
// short of it.
constexpr double kEpsilon = 1e-6;  // frame times are sums of 1/fps
}

float AudioClips::Length(std::string_view clip) const {
    auto it = lengths_.find(clip);
    return it == lengths_.end() ? defaultLength : it->second;
}

// ------------------------------------------------------------------ system --

void AudioSystem::SetOutput(AudioOutput* out) {
    // The old output is told to stop its voices before the pointer changes; the voices themselves
    // stay in the list.
    if (output_)
        for (auto& v : voices_) output_->Stop(v.id);
    output_ = out;
    if (!output_) return;
    // Voices already running are handed over, so attaching mid-scene loses no music.
    for (auto& v : voices_) {
        AudioSource* s = v.owner.get();
        VoiceInfo info{v.clip,   Heard(v), s && v.main && s->loop, s ? s->pitch : 1.0f,
                       !v.owned, v.at};
        output_->Play(v.id, info);
        if (v.paused) output_->SetPaused(v.id, true);
    }
}

int AudioSystem::PlayCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void AudioSystem::ClearPlays() {
    plays_.clear();
    counts_.clear();
}

void AudioSystem::Record(PlayRecord r) {
    // The count is separate from the record list, so PlayCount still includes plays whose records
    // were dropped below.
    counts_[r.clip]++;
    // A full list loses its oldest tenth in one go, so the costly shift of the vector does not
    // happen on every later play.
    if (plays_.size() >= kRecordLimit)
        plays_.erase(plays_.begin(), plays_.begin() + kRecordLimit / 10);
    plays_.push_back(std::move(r));
}

// The loudness sent to the output. A voice without an owner uses its own scale; an owned one is
// silent once its source is gone or muted. Volume 0.5 with scale 3 gives 1.5, which is clamped to
// 1.
float AudioSystem::Heard(const Voice& v) const {
    if (!v.owned) return v.scale;
    const AudioSource* s = v.owner.get();
    if (!s || s->mute()) return 0;
    return std::clamp(s->volume() * v.scale, 0.0f, 1.0f);
}

// Adds a voice and returns its id. It neither checks the clip nor writes a play record; the
// callers do both.
int AudioSystem::Start(AudioSource* owner, bool main, const std::string& clip, float scale,
                       bool loop, glm::vec3 at) {
    Voice v;
    v.id = nextVoice_++;
    v.owner = owner;
    // Kept apart from the owner reference, which reads null both for a voice that never had a
    // source and for one whose source has since gone. AfterFrame ends only the second kind for
    // that reason.
    v.owned = owner != nullptr;
    v.main = main;
    v.clip = clip;
    v.length = clips_.Length(clip);
    v.scale = scale;
    v.startFrame = world_.time().frameCount();
    v.at = at;
    // Must come before the push_back, which moves v away.
    if (output_)
        output_->Play(v.id,
                      {clip, Heard(v), loop, owner ? owner->pitch : 1.0f, owner == nullptr, at});
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::PlayClipAtPoint(const std::string& clip, glm::vec3 position, float volume) {
    if (clip.empty()) {
        world_.console().Log("PlayClipAtPoint with no clip; nothing plays");
        return;
    }
    volume = std::clamp(volume, 0.0f, 1.0f);
    Start(nullptr, false, clip, volume, false, position);
    Record({clip, volume, true, false, "", world_.time().unscaledTime(), false});
}

const AudioSystem::Voice* AudioSystem::Find(int id) const {
    for (auto& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioSystem::StopVoice(int id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    if (output_) output_->Stop(id);
    voices_.erase(it);
}

// With mainOnly, one-shots started by the same source play on; otherwise all of its voices end.
void AudioSystem::StopSource(const AudioSource& s, bool mainOnly) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner.get() != &s || (mainOnly && !v.main)) return false;
        if (output_) output_->Stop(v.id);
        return true;
    });
}

void AudioSystem::PauseSource(const AudioSource& s, bool paused) {
    for (auto& v : voices_)
        if (v.owner.get() == &s && v.paused != paused) {
            v.paused = paused;
            if (output_) output_->SetPaused(v.id, paused);
        }
}

void AudioSystem::RefreshVolume(const AudioSource& s) {
    if (!output_) return;
    for (auto& v : voices_)
        if (v.owner.get() == &s) output_->SetVolume(v.id, Heard(v));
}

// Voices advance on real time, each at its source's pitch; a voice does not
// advance in the frame it started, so a 1 s clip lasts 60 frames at 60 fps.
void AudioSystem::AfterFrame(float /*dt*/) {
    double real = world_.time().unscaledDeltaTime();
    long frame = world_.time().frameCount();
    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* s = v.owner.get();
        // The source was destroyed while its voice was playing.
        bool gone = v.owned && !s;
        if (!gone && !v.paused && v.startFrame < frame) {
            // A negative pitch counts as 0, so the voice stands still and does not run backwards.
            v.position += real * (s ? std::max(0.0f, s->pitch) : 1.0f);
            // Read afresh in each frame, so clearing loop on the source lets the current pass run
            // out and then ends the voice. One-shots do not loop even if the source does.
            bool loops = s && v.main && s->loop;
            if (loops && v.length > 0)
                v.position = std::fmod(v.position, static_cast<double>(v.length));
            else if (v.position + kEpsilon >= v.length)
                gone = true;
        }
        if (gone && output_) output_->Stop(v.id);
        return gone;
    });
}

// Ends the voices that have no source, since no component's OnDisable would stop them; owned
// voices are left to their sources.
void AudioSystem::OnSceneLoaded() {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owned) return false;
        if (output_) output_->Stop(v.id);
        return true;
    });
}

// ------------------------------------------------------------------ source --

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("pitch", &AudioSource::pitch)
        .Op("Play", &AudioSource::Play)
        .Op("PlayOneShot", &AudioSource::PlayOneShotOp)
        .Op("Stop", &AudioSource::Stop)
        .Op("Pause", &AudioSource::Pause)
        .Op("UnPause", &AudioSource::UnPause)
        .Op("SetVolume", &AudioSource::SetVolume)
        .Op("SetMute", &AudioSource::SetMute);
}

void AudioSource::SetVolume(float v) {
    // Checked first because clamp would let a NaN through; any value that is not finite becomes
    // silence.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
    // A source that is not live only stores the value; Start works out the volume through Heard
    // when a clip is next played.
    if (live())
        if (auto* sys = world().FindSystem<AudioSystem>()) sys->RefreshVolume(*this);
}

void AudioSource::SetMute(bool m) {
    mute_ = m;
    if (live())
        if (auto* sys = world().FindSystem<AudioSystem>()) sys->RefreshVolume(*this);
}

// A source that is not live plays nothing, as in the engines the scenes come
// from; said once per source so a repeating footstep does not flood the console.
bool AudioSource::CanPlay(std::string_view what) {
    if (live() && !what.empty()) return true;
    if (!warned_) {
        warned_ = true;
        if (what.empty())
            world().console().Logf("scene {}: the audio source on '{}' has no clip; nothing plays",
                                   world().sceneName(), object().Path());
        else
            world().console().Logf(
                "scene {}: the audio source on '{}' is not active; '{}' does not play",
                world().sceneName(), object().Path(), what);
    }
    return false;
}

void AudioSource::Play() {
    if (!CanPlay(clip)) return;
    auto& sys = world().System<AudioSystem>();
    // Only the earlier main voice is cut, so Play restarts the clip while one-shots ring on.
    sys.StopSource(*this, true);
    paused_ = false;
    voice_ = sys.Start(this, true, clip, 1.0f, loop, transform().position());
    sys.Record({clip, volume_, false, loop, object().Path(), world().time().unscaledTime(), mute_});
}

void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
    if (!CanPlay(c)) return;
    auto& sys = world().System<AudioSystem>();
    // A scale that is not finite counts as 1 and a negative one as 0. There is no upper limit here
    // because Heard clamps the product with the volume.
    float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    sys.Start(this, false, c, scale, false, transform().position());
    sys.Record({c, std::clamp(volume_ * scale, 0.0f, 1.0f), true, false, object().Path(),
                world().time().unscaledTime(), mute_});
}

void AudioSource::Stop() {
    paused_ = false;
    // 0 means no main voice, which isPlaying and time test before they look one up.
    voice_ = 0;
    if (auto* sys = world().FindSystem<AudioSystem>()) sys->StopSource(*this, false);
}

void AudioSource::Pause() {
    paused_ = true;
    if (auto* sys = world().FindSystem<AudioSystem>()) sys->PauseSource(*this, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (auto* sys = world().FindSystem<AudioSystem>()) sys->PauseSource(*this, false);
}

bool AudioSource::isPlaying() const {
    if (paused_ || !voice_) return false;
    auto* sys = world().FindSystem<AudioSystem>();
    // voice_ keeps its id after a clip runs out, so the lookup is what tells: AfterFrame has
    // removed the voice by then.
    return sys && sys->Find(voice_);
}

double AudioSource::time() const {
    auto* sys = world().FindSystem<AudioSystem>();
    const auto* v = sys && voice_ ? sys->Find(voice_) : nullptr;
    return v ? v->position : 0.0;
}

void AudioSource::OnEnable() {
    // Runs on each enable, and since OnDisable stops everything, the clip begins again from its
    // start.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace dog
