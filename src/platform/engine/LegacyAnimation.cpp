/*
 * Keeps a clock and a blend weight for each clip that has been started, and leaves the blending
 * itself to whoever reads `time` and `weight`. Play, CrossFade and PlayQueued check the name
 * through Known, then Start sets the targets and fade rates in `playing_`. OnFrame moves those
 * weights and clocks on by game time and retires clips that have ended or faded out. Clips and
 * play state are joined by name, not by index or pointer, so `clips` may be edited during
 * playback; of two clips with the same name, the first is used.
 */
#include "platform/engine/LegacyAnimation.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace dog {

void LegacyClip::Describe(TypeBuilder<LegacyClip>& t) {
    t.Field("name", &LegacyClip::name)
        .Field("length", &LegacyClip::length)
        .Field("loop", &LegacyClip::loop)
        .Field("speed", &LegacyClip::speed)
        .Field("layer", &LegacyClip::layer);
}

void LegacyAnimation::Describe(TypeBuilder<LegacyAnimation>& t) {
    t.Field("clips", &LegacyAnimation::clips)
        .Field("defaultClip", &LegacyAnimation::defaultClip)
        .Field("playAutomatically", &LegacyAnimation::playAutomatically)
        .Op("Play", &LegacyAnimation::Play)
        .Op("PlayQueued", &LegacyAnimation::PlayQueued)
        .Op("Stop", &LegacyAnimation::Stop)
        .Op("StopClip", &LegacyAnimation::StopClip);
}

LegacyClip* LegacyAnimation::Find(std::string_view name) {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const LegacyClip* LegacyAnimation::Find(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

LegacyAnimation::Playing& LegacyAnimation::StateOf(const LegacyClip& c) {
    for (auto& p : playing_)
        if (p.clip == c.name) return p;
    // Growing `playing_` can move its elements, so a Playing reference must not be kept across a
    // call that may add another. Start takes its reference first and adds nothing afterwards.
    playing_.push_back({c.name});
    return playing_.back();
}

const LegacyAnimation::Playing* LegacyAnimation::StateOf(std::string_view name) const {
    for (auto& p : playing_)
        if (p.clip == name) return &p;
    return nullptr;
}

// An unknown clip is content to fix: said once per name, then ignored.
bool LegacyAnimation::Known(std::string_view clip) {
    if (Find(clip)) return true;
    if (reported_.emplace(clip).second)
        world().console().Logf("scene {}: object '{}' has no animation clip '{}'; nothing plays",
                               world().sceneName(), object().Path(), clip);
    return false;
}

void LegacyAnimation::Start(const LegacyClip& c, float fadeSeconds, bool rewind) {
    Playing& p = StateOf(c);
    // A clip that has ended or been stopped is inactive, so it restarts from 0 here. One still
    // fading out is active: it keeps its time and weight and turns back up from there.
    if (!p.active || rewind) {
        p.time = 0;
        if (!p.active) p.weight = fadeSeconds > 0 ? 0.0f : 1.0f;
    }
    p.active = true;
    p.target = 1;
    // The rate covers a full 0..1 trip: a fade of 0.25 s gives 4 per second, so a clip caught at
    // weight 0.5 is back at 1 after 0.125 s.
    p.fadeRate = fadeSeconds > 0 ? 1.0f / fadeSeconds : 0;
    if (fadeSeconds <= 0) p.weight = 1;
    for (auto& other : playing_) {
        const LegacyClip* oc = Find(other.clip);
        // A playing entry whose clip has left the list has no layer to compare; OnFrame
        // deactivates it.
        if (&other == &p || !other.active || !oc || oc->layer != c.layer) continue;
        if (fadeSeconds > 0) {
            other.target = 0;
            other.fadeRate = 1.0f / fadeSeconds;
        } else {
            other.active = false;
            other.weight = 0;
        }
    }
}

void LegacyAnimation::Play(const std::string& clip) {
    if (Known(clip)) Start(*Find(clip), 0, false);
}

void LegacyAnimation::CrossFade(const std::string& clip, float fadeSeconds) {
    // A negative fade becomes 0, which Start treats as a straight cut.
    if (Known(clip)) Start(*Find(clip), std::max(0.0f, fadeSeconds), false);
}

void LegacyAnimation::PlayQueued(const std::string& clip) {
    if (Known(clip)) Start(*Find(clip), 0, true);
}

void LegacyAnimation::Stop() {
    for (auto& p : playing_) {
        // `target` and `fadeRate` may stay stale here, because Start sets both before the entry is
        // active again.
        p.active = false;
        p.weight = 0;
        p.time = 0;
    }
}

void LegacyAnimation::StopClip(const std::string& clip) {
    for (auto& p : playing_)
        if (p.clip == clip) {
            p.active = false;
            p.weight = 0;
            p.time = 0;
        }
}

bool LegacyAnimation::isPlaying() const {
    return std::any_of(playing_.begin(), playing_.end(), [](const Playing& p) { return p.active; });
}

bool LegacyAnimation::IsPlaying(std::string_view clip) const {
    const Playing* p = StateOf(clip);
    return p && p->active;
}

void LegacyAnimation::SetSpeed(std::string_view clip, float speed) {
    if (LegacyClip* c = Known(clip) ? Find(clip) : nullptr) c->speed = speed;
}

void LegacyAnimation::SetLayer(std::string_view clip, int layer) {
    // Layers are compared only in Start, so moving a playing clip stops nothing until the next
    // clip starts.
    if (LegacyClip* c = Known(clip) ? Find(clip) : nullptr) c->layer = layer;
}

float LegacyAnimation::time(std::string_view clip) const {
    const Playing* p = StateOf(clip);
    return p ? static_cast<float>(p->time) : 0.0f;
}

float LegacyAnimation::normalizedTime(std::string_view clip) const {
    const LegacyClip* c = Find(clip);
    const Playing* p = StateOf(clip);
    if (!c || !p) return 0;
    // Loops are not wrapped: 5 s into a 2 s clip gives 2.5. A clip without length counts as
    // finished.
    return c->length > 0 ? static_cast<float>(p->time / c->length) : 1.0f;
}

float LegacyAnimation::weight(std::string_view clip) const {
    const Playing* p = StateOf(clip);
    return p && p->active ? p->weight : 0.0f;
}

void LegacyAnimation::AddMixingTransform(std::string clip, std::string bonePath) {
    if (Known(clip)) mixing_.emplace_back(std::move(clip), std::move(bonePath));
}

std::vector<std::string> LegacyAnimation::mixingTransforms(std::string_view clip) const {
    std::vector<std::string> out;
    for (auto& [c, path] : mixing_)
        if (c == clip) out.push_back(path);
    return out;
}

void LegacyAnimation::OnEnable() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

// A disabled animation forgets what it played, so enabling starts clean.
void LegacyAnimation::OnDisable() {
    Stop();
}

void LegacyAnimation::OnFrame() {
    float dt = world().time().deltaTime();
    if (dt <= 0) return;
    for (auto& p : playing_) {
        if (!p.active) continue;
        const LegacyClip* c = Find(p.clip);
        if (!c) {
            p.active = false;  // the clip was removed from the list
            continue;
        }
        if (p.fadeRate > 0) {
            float step = p.fadeRate * dt;
            // The clamp lands exactly on the target (0.9 plus a step of 0.2 gives 1, not 1.1),
            // which the equality tests below rely on.
            p.weight = p.target > p.weight ? std::min(p.target, p.weight + step)
                                           : std::max(p.target, p.weight - step);
            if (p.weight == p.target) p.fadeRate = 0;
            if (p.target == 0 && p.weight == 0) {
                p.active = false;
                continue;
            }
        }
        // A negative speed holds the clip like 0 does; it does not run backwards.
        p.time += static_cast<double>(dt) * std::max(0.0f, c->speed);
        // A clip that does not loop stops at its end, like a one-shot wrap mode.
        if (!c->loop && p.time >= c->length - 1e-6) {
            // The small tolerance ends the clip on this frame even if the summed steps fall just
            // short. The time stays at the end, so `normalizedTime` reads 1 while `weight` reads
            // 0.
            p.time = std::max(0.0f, c->length);
            p.active = false;
            p.weight = 0;
        }
    }
}

}  // namespace dog
