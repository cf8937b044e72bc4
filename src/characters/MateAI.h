#pragma once
// The mate: a companion dog that follows the player's dog over the navigation
// mesh. Further than `followDistance` it runs, further than `stopDistance` it
// walks, closer than both it idles. The gait is picked when a follow begins
// and kept until the mate stops; the destination is refreshed twice a second.
// Needs the "Player"-tagged dog, and a NavAgent and an Animator (bool
// parameters "IsIdle", "IsWalking", "IsRunning") on its own object.
#include <string_view>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;
class NavAgent;

class MateAI : public Component {
  public:
    static constexpr double kRefreshSeconds = 0.5;  // s between destination updates

    float followDistance = 2;  // m; beyond it the mate runs
    float stopDistance = 3;    // m; within it (and within followDistance) the mate stops
    float runSpeed = 4;        // m/s, agent speed while running
    float walkSpeed = 1.5f;    // m/s, agent speed while walking

    bool following() const;  // a FollowPlayer refresh is running
    SceneObject* target() const { return player.get(); }

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<MateAI>& t);

  private:
    Sequence FollowPlayer();
    void BeginFollow(std::string_view state);
    void StopFollow();
    void SetAnimationState(std::string_view state);
    bool TrackPlayer();

    Ref<SceneObject> player;  // the dog tagged "Player"
    Ref<NavAgent> navMeshAgent;
    Ref<Animator> mateAnimator;
    SequenceHandle followPlayerSequence;
};

}  // namespace dog
