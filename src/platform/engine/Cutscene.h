#pragma once
// Cutscene: a timeline in game time. While it plays, its signals fire their
// bindings once each as the time passes them, and its activation tracks keep
// their targets active inside [start, end) and inactive outside.
//
//   {"type": "Cutscene", "duration": 8.2,
//    "signals": [{"time": 3, "bindings": [{"target": "dog", "component": "CutSceneDog", "op":
//    "EnableAnimator"}]}], "tracks": [{"target": {"ref": "cat"}, "start": 1, "end": 5}]}
#include <string>
#include <vector>

#include "platform/engine/Binding.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct CutsceneSignal {
    float time = 0;  // s from the start
    Bindings bindings;
    static void Describe(TypeBuilder<CutsceneSignal>& t);
};

// What an activation track leaves behind when the cutscene stops or ends.
enum class AfterPlay { LeaveAsIs, Active, Inactive, Revert };

struct ActivationTrack {
    Ref<SceneObject> target;
    float start = 0;  // s
    float end = 0;    // s; active in [start, end)
    AfterPlay after = AfterPlay::LeaveAsIs;
    static void Describe(TypeBuilder<ActivationTrack>& t);
};

class Cutscene : public Component {
  public:
    float duration = 0;        // s; <= 0 = up to the last signal or track end
    bool playOnEnable = true;  // restarts from 0 each time the component is enabled
    bool loop = false;
    std::vector<CutsceneSignal> signals;  // at equal times, in list order
    std::vector<ActivationTrack> tracks;
    Bindings onFinished;  // at the end of a pass that does not loop

    void Play();  // from 0
    void Stop();  // no onFinished; tracks apply their `after`
    double time() const { return time_; }
    bool playing() const { return playing_; }
    float length() const;  // the duration in effect

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<Cutscene>& t);

  private:
    bool FireDue(double upTo, long run);
    bool ApplyTracks(double at, long run);
    void Release();

    double time_ = 0;
    bool playing_ = false;
    long run_ = 0;  // bumped by Play and Stop; a callback that restarts or stops ends the old pass
    std::vector<bool> fired_;
    std::vector<int> before_;  // each target's own flag when the pass began (-1 unknown)
};

}  // namespace dog
