#include "platform/engine/Cutscene.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/engine/World.h"

namespace dog {

namespace {
constexpr double kEpsilon = 1e-6;  // frame times are sums of 1/fps
constexpr int kMaxLoopsPerFrame = 16;
constexpr double kJustBeforeEnd = 1e-4;  // s; well inside the last frame
}  // namespace

void CutsceneSignal::Describe(TypeBuilder<CutsceneSignal>& t) {
    t.Field("time", &CutsceneSignal::time).Field("bindings", &CutsceneSignal::bindings);
}

void ActivationTrack::Describe(TypeBuilder<ActivationTrack>& t) {
    t.Field("target", &ActivationTrack::target)
        .Field("start", &ActivationTrack::start)
        .Field("end", &ActivationTrack::end)
        .Field("after", &ActivationTrack::after);
}

void Cutscene::Describe(TypeBuilder<Cutscene>& t) {
    t.Field("duration", &Cutscene::duration)
        .Field("playOnEnable", &Cutscene::playOnEnable)
        .Field("loop", &Cutscene::loop)
        .Field("signals", &Cutscene::signals)
        .Field("tracks", &Cutscene::tracks)
        .Field("onFinished", &Cutscene::onFinished)
        .Op("Play", &Cutscene::Play)
        .Op("Stop", &Cutscene::Stop);
}

float Cutscene::length() const {
    if (duration > 0) return duration;
    float end = 0;
    for (auto& s : signals) end = std::max(end, s.time);
    for (auto& t : tracks) end = std::max(end, t.end);
    return end;
}

void Cutscene::Play() {
    long run = ++run_;
    if (!playing_) {
        before_.clear();
        for (auto& t : tracks) before_.push_back(t.target ? int(t.target->activeSelf()) : -1);
    }
    playing_ = true;
    time_ = 0;
    fired_.assign(signals.size(), false);
    // Tracks take hold at once so the first frame already shows the right objects.
    ApplyTracks(0, run);
}

void Cutscene::Stop() {
    if (!playing_) return;
    ++run_;
    playing_ = false;
    Release();
}

void Cutscene::OnEnable() {
    if (playOnEnable) Play();
}

void Cutscene::OnDisable() {
    Stop();
}

void Cutscene::OnFrame() {
    if (!playing_) return;
    double dt = world().time().deltaTime();
    if (dt <= 0) return;
    long run = run_;
    double len = length();
    time_ += dt;
    for (int loops = 0;; ++loops) {
        if (!FireDue(std::min(time_, len), run)) return;
        if (time_ + kEpsilon < len) {
            ApplyTracks(time_, run);
            return;
        }
        if (loop && len > 0) {
            fired_.assign(signals.size(), false);
            if (loops < kMaxLoopsPerFrame) {
                time_ = std::max(0.0, time_ - len);
                continue;
            }
            time_ = std::fmod(time_, len);  // a frame far longer than the loop skips whole passes
            ApplyTracks(time_, run);
            return;
        }
        // A track running to the very end keeps its target as the last frame showed it.
        time_ = len;
        if (!ApplyTracks(std::max(0.0, len - kJustBeforeEnd), run)) return;
        playing_ = false;
        ++run_;
        Release();
        Fire(world(), onFinished);
        return;
    }
}

// Fires, in time order, the signals not yet fired whose time has come.
// False when a binding restarted or stopped the cutscene.
bool Cutscene::FireDue(double upTo, long run) {
    fired_.resize(signals.size(), false);
    std::vector<std::size_t> order(signals.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return signals[a].time < signals[b].time;
    });
    for (std::size_t i : order) {
        if (i >= signals.size() || fired_[i] || signals[i].time > upTo + kEpsilon) continue;
        fired_[i] = true;
        Bindings calls = signals[i].bindings;  // a handler may edit the list
        Fire(world(), calls);
        if (run != run_) return false;
    }
    return true;
}

bool Cutscene::ApplyTracks(double at, long run) {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SceneObject* target = tracks[i].target.get();
        if (!target || target->destroying()) continue;
        bool want = at + kEpsilon >= tracks[i].start && at + kEpsilon < tracks[i].end;
        if (target->activeSelf() == want) continue;
        target->SetActive(want);
        if (run != run_) return false;
    }
    return true;
}

// Leaves each target as its track says. Skipped while the cutscene's own
// object is being destroyed (a scene unload), so nothing dying is woken.
void Cutscene::Release() {
    if (object().destroying()) return;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        SceneObject* target = tracks[i].target.get();
        if (!target || target->destroying()) continue;
        switch (tracks[i].after) {
            case AfterPlay::LeaveAsIs:
                break;
            case AfterPlay::Active:
                target->SetActive(true);
                break;
            case AfterPlay::Inactive:
                target->SetActive(false);
                break;
            case AfterPlay::Revert:
                if (i < before_.size() && before_[i] >= 0) target->SetActive(before_[i] == 1);
                break;
        }
    }
}

}  // namespace dog
