#pragma once
// Random wandering for an enemy driven by the toolkit's brain: while the
// brain is idle, stand idleDuration, turn to a random heading, walk
// moveDuration at `speed`, and again. A world freeze sends it back to standing.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class LegacyAnimation;
class MonsterBrain;

class PatrollingAiC : public Component {
  public:
    float speed = 4.0f;         // m/s
    float idleDuration = 2.0f;  // s
    float moveDuration = 3.0f;  // s

    int state() const { return state_; }  // 0 standing, 1 walking
    float wait() const { return wait_; }

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<PatrollingAiC>& t);

  private:
    void CrossFade(const std::string& clip);
    void Move(float dt);

    // Copied from the toolkit brain when this first runs.
    MonsterBrain* ai_ = nullptr;
    int state_ = 0;
    std::string movingAnimation_, idleAnimation_;
    Ref<SceneObject> mainModel_;
    bool useMecanim_ = false;
    Ref<LegacyAnimation> animation_;
    float wait_ = 0.0f;
};

}  // namespace dog
