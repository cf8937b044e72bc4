#pragma once
// LegacyAnimation: named clips played directly, without a state machine.
// Clips on one layer replace each other; clips on different layers play
// together. Cross-fades ramp weights over game time for the window to blend.
//
//   {"type": "LegacyAnimation", "defaultClip": "idle",
//    "clips": [{"name": "idle", "length": 2, "loop": true}, {"name": "hurt", "length": 0.4,
//    "layer": 10}]}
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

struct LegacyClip {
    std::string name;
    float length = 1;  // s at speed 1
    bool loop = false;
    float speed = 1;  // playback multiplier; 0 holds
    int layer = 0;
    static void Describe(TypeBuilder<LegacyClip>& t);
};

class LegacyAnimation : public Component {
  public:
    std::vector<LegacyClip> clips;
    std::string defaultClip;        // "" = none
    bool playAutomatically = true;  // plays defaultClip each time the component is enabled

    // Stops the other clips of its layer; a clip already playing is not rewound.
    void Play(const std::string& clip);
    // Fades the clip in and the others of its layer out over `fadeSeconds`.
    void CrossFade(const std::string& clip, float fadeSeconds = 0.3f);
    // Plays the clip again from its start (a queued copy that plays now).
    void PlayQueued(const std::string& clip);
    void Stop();  // every clip
    void StopClip(const std::string& clip);

    bool isPlaying() const;
    bool IsPlaying(std::string_view clip) const;
    void SetSpeed(std::string_view clip, float speed);
    void SetLayer(std::string_view clip, int layer);
    float time(std::string_view clip) const;            // s into the clip
    float normalizedTime(std::string_view clip) const;  // 0..1 a pass; loops count up
    float weight(std::string_view clip) const;          // 0..1 blend weight

    // There are no bones: the mixing paths are kept for the window and the inspector.
    void AddMixingTransform(std::string clip, std::string bonePath);
    std::vector<std::string> mixingTransforms(std::string_view clip) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<LegacyAnimation>& t);

  private:
    // Play state of one clip, parallel to `clips` by name.
    struct Playing {
        std::string clip;
        double time = 0;
        float weight = 0, target = 0, fadeRate = 0;  // fadeRate: weight per second
        bool active = false;
    };
    LegacyClip* Find(std::string_view name);
    const LegacyClip* Find(std::string_view name) const;
    Playing& StateOf(const LegacyClip& c);
    const Playing* StateOf(std::string_view name) const;
    bool Known(std::string_view clip);
    void Start(const LegacyClip& c, float fadeSeconds, bool rewind);

    std::vector<Playing> playing_;
    std::vector<std::pair<std::string, std::string>> mixing_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace dog
