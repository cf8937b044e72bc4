#include "platform/engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <span>

#include "platform/engine/World.h"

namespace dog {

namespace {
constexpr double kEpsilon = 1e-6;       // frame times are sums of 1/fps
constexpr long kMaxLoopsPerFrame = 64;  // a tiny looping state cannot flood one frame with events
}  // namespace

json Codec<EventArg>::Write(const EventArg& v, const TypeRegistry&) {
    switch (KindOf(v.value)) {
        case ArgKind::None:
            return nullptr;
        case ArgKind::Int:
            return std::get<int>(v.value);
        case ArgKind::Float:
            return std::get<float>(v.value);
        case ArgKind::Bool:
            return std::get<bool>(v.value);
        case ArgKind::String:
            return std::get<std::string>(v.value);
        case ArgKind::Object:
            return codec::WriteObjectRef(std::get<Ref<SceneObject>>(v.value).get());
    }
    return nullptr;
}

void Codec<EventArg>::Copy(EventArg& d, const EventArg& s, const CloneContext& c) {
    if (auto* ref = std::get_if<Ref<SceneObject>>(&s.value))
        d.value = Ref<SceneObject>(codec::MapObject(ref->get(), c));
    else
        d.value = s.value;
}

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("op", &AnimationEvent::op)
        .Field("arg", &AnimationEvent::arg);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("events", &AnimatorState::events);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("condition", &AnimatorTransition::condition)
        .Field("parameter", &AnimatorTransition::parameter)
        .Field("threshold", &AnimatorTransition::threshold)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .Field("transitions", &Animator::transitions)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .Op("Play", &Animator::Play)
        .Op("SetTrigger", &Animator::SetTrigger)
        .Op("ResetTrigger", &Animator::ResetTrigger)
        .Op("SetSpeed", &Animator::SetSpeed)
        .Op("SetParameter", &Animator::SetParameter)
        .Shows([](const Animator& a) { return a.currentState(); });
}

// ------------------------------------------------------------------ states --

const AnimatorState* Animator::Find(std::string_view name) const {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimatorState* Animator::Current() const {
    return current_.empty() ? Find(DefaultName()) : Find(current_);
}

std::string Animator::DefaultName() const {
    if (!defaultState.empty() && Find(defaultState)) return defaultState;
    return states.empty() ? std::string() : states.front().name;
}

std::string Animator::currentState() const {
    return current_.empty() ? DefaultName() : current_;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || s->length <= 0) return 1.0f;
    return static_cast<float>(time_ / s->length);
}

void Animator::ReportMissing(std::string_view state) {
    if (!reported_.emplace(state).second) return;
    std::string keeps = currentState();
    world().console().Logf(
        "scene {}: object '{}' has no animator state '{}'; it keeps playing '{}'",
        world().sceneName(), object().Path(), state, keeps.empty() ? "nothing" : keeps);
}

void Animator::Enter(const std::string& name, float fadeSeconds) {
    std::string from = currentState();
    current_ = name;
    time_ = 0;
    fresh_ = true;
    ++entry_;
    fadeFrom_ = fadeSeconds > 0 ? from : std::string();
    fadeLeft_ = fadeSeconds > 0 ? fadeSeconds : 0;
    if (!live()) playedWhileOff_ = true;
}

void Animator::Play(const std::string& state) {
    CrossFade(state, 0);
}

// Like the engines the scenes were made for, asking for the state already
// playing does not rewind it: a button held down requests "Attack" every
// frame and the attack still runs to its end.
void Animator::CrossFade(const std::string& state, float seconds) {
    if (!Find(state)) return ReportMissing(state);
    if (!current_.empty() && current_ == state) return;
    Enter(state, seconds);
}

// An animator that is switched on again starts afresh (a cutscene copy that
// is disabled, moved and enabled plays its default state from the start),
// unless a state was asked for while it was off.
void Animator::OnEnable() {
    if (!started_ || !keepStateOnDisable) {
        if (started_) params_.clear();
        if (!defaultState.empty() && !Find(defaultState)) ReportMissing(defaultState);
        if (!playedWhileOff_) Enter(DefaultName(), 0);
    }
    started_ = true;
    playedWhileOff_ = false;
}

void Animator::OnFrame() {
    double dt = world().time().deltaTime();
    if (dt <= 0) return;  // time scale 0 holds the pose, the events and the transitions
    if (fadeLeft_ > 0) {
        fadeLeft_ = std::max(0.0f, fadeLeft_ - static_cast<float>(dt));
        if (fadeLeft_ == 0) fadeFrom_.clear();
    }
    long entry = entry_;
    Advance(dt);
    if (entry == entry_ && live()) EvaluateTransitions();
}

void Animator::Advance(double dt) {
    const AnimatorState* s = Current();
    if (!s) return;
    double rate = static_cast<double>(speed) * s->speed;
    if (rate <= 0) return;  // backwards play is not modelled; a negative speed holds
    double from = time_;
    double to = time_ + dt * rate;
    bool inclusive = fresh_;
    fresh_ = false;
    if (!s->loop || s->length <= 0) {
        double end = std::max(0.0f, s->length);
        if (from >= end && !inclusive) return;
        to = std::min(to, end);
    }
    time_ = to;
    FireEvents(*s, from, to, inclusive);
}

// Fires each event whose time falls in (from, to] (or [from, to] right after
// the state began), once for every loop the window covers, in time order.
// A handler may edit the states list, so the events are read from a copy of
// the state, taken just before the first one is sent (until then nothing can
// have changed it); most frames send none and copy nothing.
void Animator::FireEvents(const AnimatorState& state, double from, double to, bool inclusive) {
    if (state.events.empty()) return;
    const std::size_t n = state.events.size();
    std::size_t fewOrder[16];
    std::vector<std::size_t> manyOrder;
    std::span<std::size_t> order(fewOrder, n <= 16 ? n : 0);
    if (n > 16) {
        manyOrder.resize(n);
        order = manyOrder;
    }
    std::iota(order.begin(), order.end(), 0);
    auto earlier = [&](std::size_t a, std::size_t b) {
        return state.events[a].time < state.events[b].time;
    };
    if (n <= 16) {
        // Insertion sort: stable like stable_sort (so the same order), without its buffer.
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = i; j > 0 && earlier(order[j], order[j - 1]); --j)
                std::swap(order[j], order[j - 1]);
    } else {
        std::stable_sort(order.begin(), order.end(), earlier);
    }
    std::optional<AnimatorState> copy;
    const AnimatorState* s = &state;
    double length = s->length;
    bool loops = s->loop && length > 0;
    long first = loops ? static_cast<long>(std::floor((from + kEpsilon) / length)) : 0;
    long last = loops ? static_cast<long>(std::floor((to + kEpsilon) / length)) : 0;
    first = std::max(first, last - kMaxLoopsPerFrame);
    long entry = entry_;
    for (long k = first; k <= last; ++k) {
        for (std::size_t i : order) {
            const AnimationEvent& e = s->events[i];
            if (e.time < 0 || e.time > std::max(0.0, length) + kEpsilon) continue;
            double at = static_cast<double>(k) * (loops ? length : 0.0) + e.time;
            bool after = inclusive ? at + kEpsilon >= from : at > from + kEpsilon;
            if (!after || at > to + kEpsilon) continue;
            if (!copy) {
                copy.emplace(*s);
                s = &*copy;
            }
            const AnimationEvent& sent = s->events[i];
            world().SendMessage(object(), sent.op, sent.arg.value, true);
            if (entry != entry_ || !live())
                return;  // the handler moved on; the old state's events stop
        }
    }
}

// ------------------------------------------------------------- transitions --

bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.exitTime >= 0 && normalizedTime() + kEpsilon < t.exitTime) return false;
    float v = GetFloat(t.parameter);
    switch (t.condition) {
        case AnimatorCondition::Always:
            return true;
        case AnimatorCondition::IfTrue:
        case AnimatorCondition::Trigger:
            return v != 0;
        case AnimatorCondition::IfFalse:
            return v == 0;
        case AnimatorCondition::Greater:
            return v > t.threshold;
        case AnimatorCondition::Less:
            return v < t.threshold;
    }
    return false;
}

void Animator::EvaluateTransitions() {
    // Nothing below changes the state before the transition that fires returns.
    std::string fallback;
    const std::string& cur = current_.empty() ? (fallback = DefaultName()) : current_;
    // Transitions from any state go first.
    for (int pass = 0; pass < 2; ++pass)
        for (const AnimatorTransition& t : transitions) {
            bool any = t.from.empty();
            if (any != (pass == 0)) continue;
            if (any ? t.to == cur : t.from != cur) continue;
            if (!Holds(t)) continue;
            if (!Find(t.to)) {
                ReportMissing(t.to);
                continue;
            }
            if (t.condition == AnimatorCondition::Trigger) params_.erase(t.parameter);
            Enter(t.to, t.duration);
            return;
        }
}

// -------------------------------------------------------------- parameters --

// Bools, ints and triggers are kept as floats: the conditions only compare.
// Controllers set their parameters every frame: the name is only copied the first time.
void Animator::SetFloat(std::string_view name, float v) {
    if (auto it = params_.find(name); it != params_.end())
        it->second = v;
    else
        params_.emplace(std::string(name), v);
}
void Animator::SetBool(std::string_view name, bool v) {
    SetFloat(name, v ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return GetFloat(name) != 0;
}
float Animator::GetFloat(std::string_view name) const {
    auto it = params_.find(name);
    return it == params_.end() ? 0.0f : it->second;
}
void Animator::SetInt(std::string_view name, int v) {
    SetFloat(name, static_cast<float>(v));
}
int Animator::GetInt(std::string_view name) const {
    return static_cast<int>(std::lround(GetFloat(name)));
}
void Animator::SetTrigger(std::string name) {
    params_[std::move(name)] = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    params_.erase(name);
}

void Animator::SetParameter(const std::string& nameIsValue) {
    auto eq = nameIsValue.find('=');
    std::string name = nameIsValue.substr(0, eq);
    std::string value = eq == std::string::npos ? "" : nameIsValue.substr(eq + 1);
    if (value == "true" || value == "false") return SetBool(name, value == "true");
    char* end = nullptr;
    float v = std::strtof(value.c_str(), &end);
    if (name.empty() || value.empty() || *end != '\0' || !std::isfinite(v)) {
        world().console().Logf("Animator on '{}': SetParameter takes \"name=value\", not \"{}\"",
                               object().Path(), nameIsValue);
        return;
    }
    SetFloat(name, v);
}

}  // namespace dog
