#pragma once
// The butcher pacing his beat: he walks `movePoints` in order and back again
// (0, 1, .., n-1, n-2, .., 0, 1, ..) for ever, turning smoothly towards the
// point he walks to. His animator's "IsMoving" goes true when the beat starts.
// One who carries a kinematic body (a car of the town's traffic) goes his beat
// in physics steps and moves the body, so it pushes the dog out of its way.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;
class Rigidbody;

class BucherAI : public Component {
  public:
    static constexpr float kReachDistance = 0.1f;  // m: closer than this, the point is reached

    std::vector<Ref<SceneObject>> movePoints;  // the beat, in order
    float moveSpeed = 3;                       // m/s
    float rotationSpeed = 5;                   // turning: interpolation factor per second
    std::string walkSound;                     // footstep clip; empty = silent

    int currentPointIndex() const { return currentPointIndex_; }
    bool isMoving() const { return isMoving_; }

    void PlayWalkSound();  // animation event: the footstep where he stands

    void OnFirstRun() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    static void Describe(TypeBuilder<BucherAI>& t);

  private:
    Rigidbody* KinematicBody();
    void Step(float dt, Rigidbody* body);  // one stretch of the beat

    Ref<SceneObject> target;  // the point walked to now
    int currentPointIndex_ = 0;
    bool isMoving_ = false;
    Ref<Animator> animator;
    bool isMovingForward_ = true;
};

}  // namespace dog
