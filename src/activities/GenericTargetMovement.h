#pragma once
// The waypoint mover: walks its object from waypoint to waypoint at
// `moveSpeed`, setting the position directly (no physics, no navigation mesh).
// It turns only at the waypoints, to look at the next one. Enabling it starts
// the chain again from the first waypoint; it disables itself after the last.
// Race dogs, swing riders, cutscene actors and the tutorial cat move with it.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class GenericTargetMovement : public Component {
  public:
    static constexpr float kReachDistance = 0.1f;  // m: closer than this counts as reached

    std::vector<Ref<SceneObject>> targets;  // waypoints, in order; followed if they move
    float moveSpeed = 5;                    // m/s, read every frame

    int currentTargetIndex() const { return currentTargetIndex_; }  // == targets.size() when done

    void OnEnable() override;
    void OnFrame() override;

    static void Describe(TypeBuilder<GenericTargetMovement>& t);

  private:
    void LookAtTarget(int index);
    int currentTargetIndex_ = 0;
    bool warnedEmpty_ = false;
};

}  // namespace dog
