#pragma once
// Animator: a small state machine of named, timed states. Nothing is skinned
// here; the animator keeps which state plays and for how long, delivers the
// states' timed events as messages to its own object, and evaluates simple
// parameter transitions. The window reads the state to pose the model.
//
//   {"type": "Animator", "defaultState": "Idle",
//    "states": [{"name": "Jump", "length": 0.8,
//                "events": [{"time": 0.1, "op": "StartJump"}, {"time": 0.7, "op": "FinishJump"}]}],
//    "transitions": [{"to": "Jump", "condition": "Trigger", "parameter": "jump"}]}
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

// The argument an animation event carries: null, a number, a bool, a string or {"ref": "id"}.
struct EventArg {
    Value value;
};

struct AnimationEvent {
    float time = 0;  // s into the state (state time, before speeds)
    std::string op;  // sent as a message to the animator's object
    EventArg arg;
    static void Describe(TypeBuilder<AnimationEvent>& t);
};

struct AnimatorState {
    std::string name;
    float length = 1;  // s at speed 1; <= 0 ends at once
    bool loop = false;
    float speed = 1;  // multiplies the animator's speed
    std::vector<AnimationEvent> events;
    static void Describe(TypeBuilder<AnimatorState>& t);
};

enum class AnimatorCondition { Always, IfTrue, IfFalse, Trigger, Greater, Less };

struct AnimatorTransition {
    std::string from;  // "" = from any state (never to the state already playing)
    std::string to;
    AnimatorCondition condition = AnimatorCondition::Always;
    std::string parameter;
    float threshold = 0;  // Greater / Less
    float exitTime = -1;  // normalized time the state must reach first; < 0 = none
    float duration = 0;   // s of cross-fade
    static void Describe(TypeBuilder<AnimatorTransition>& t);
};

class Animator : public Component {
  public:
    std::vector<AnimatorState> states;
    std::string defaultState;                     // "" = the first state
    float speed = 1;                              // playback multiplier; 0 holds
    std::vector<AnimatorTransition> transitions;  // one may fire per frame, in list order
    bool keepStateOnDisable = false;  // false: enabling again restarts the default state

    // Switches state from its start; the state already playing is left running.
    // An unknown name is logged once and the current state keeps playing.
    void Play(const std::string& state);
    void CrossFade(const std::string& state, float seconds);

    // Parameters live in one map; a name reads false / 0 until it is set.
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v);
    int GetInt(std::string_view name) const;
    void SetTrigger(std::string name);  // stays set until a transition consumes it
    void ResetTrigger(const std::string& name);
    void SetSpeed(float s) { speed = s; }
    // One-argument form for bindings and scripts: "run=true", "Speed=2.5".
    void SetParameter(const std::string& nameIsValue);

    std::string currentState() const;
    double stateTime() const { return time_; }  // s of state time since it began
    float normalizedTime() const;               // 0..1 for one pass; loops count up past 1
    bool IsPlaying(std::string_view state) const {
        return current_.empty() ? DefaultName() == state : current_ == state;
    }
    bool IsInTransition() const { return fadeLeft_ > 0; }
    const std::string& fadingFrom() const { return fadeFrom_; }  // for the window's blend

    void OnEnable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Animator>& t);

  private:
    const AnimatorState* Find(std::string_view name) const;
    const AnimatorState* Current() const;
    std::string DefaultName() const;
    void Enter(const std::string& name, float fadeSeconds);
    void Advance(double dt);
    void FireEvents(const AnimatorState& s, double from, double to, bool inclusive);
    bool Holds(const AnimatorTransition& t) const;
    void EvaluateTransitions();
    void ReportMissing(std::string_view state);

    std::map<std::string, float, std::less<>> params_;
    std::string current_;
    double time_ = 0;
    bool fresh_ = true;  // events at the state's start are still due
    long entry_ = 0;     // counts state entries; events stop when a handler switches state
    bool started_ = false;
    bool playedWhileOff_ = false;
    std::string fadeFrom_;
    float fadeLeft_ = 0;
    std::set<std::string, std::less<>> reported_;
};

template <>
struct Codec<EventArg> {
    static std::string Name() { return "value"; }
    static void Read(EventArg& v, const json& in, LoadContext& ctx) {
        v.value = codec::ReadValue(in, ctx);
    }
    static json Write(const EventArg& v, const TypeRegistry& r);
    static void Copy(EventArg& d, const EventArg& s, const CloneContext& c);
    static std::string Show(const EventArg& v) { return ShowValue(v.value); }
};

}  // namespace dog
