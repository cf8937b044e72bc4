/*
 * Moves the mate by choosing a gait from its distance to the player. OnFirstRun finds the three
 * references, TrackPlayer renews the target when needed, and OnFrame then begins or stops a
 * follow. While a follow runs, the FollowPlayer sequence feeds the target's position to the
 * navigation agent. SetAnimationState sets the animator flags and the agent's speed together.
 * `followPlayerSequence` links these steps: as long as it runs, BeginFollow changes nothing.
 */
#include "characters/MateAI.h"

#include <glm/geometric.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"

namespace dog {

void MateAI::OnFirstRun() {
    player = world().FindWithTag("Player");
    navMeshAgent = GetComponent<NavAgent>();
    mateAnimator = GetComponent<Animator>();
    if (!player || !navMeshAgent || !mateAnimator) {
        ContentError("setup",
                     fmt::format("MateAI on '{}': the player, the navigation agent or the animator "
                                 "was not found; tag the player's dog \"Player\" and give the mate "
                                 "a NavAgent and an Animator",
                                 object().Path()));
        SetEnabled(false);
    }
}

// The dog followed is the one the player controls now: the reward-dog switch
// hides the first dog and shows another, and a success destroys it. A dog
// that is gone for good (none tagged "Player" is active) leaves the mate idle.
bool MateAI::TrackPlayer() {
    // An inactive dog counts as lost even though the reference still holds, so a switch of dogs is
    // noticed on the next frame.
    SceneObject* p = player.get();
    if (p && p->activeInHierarchy()) return true;
    if (SceneObject* now = world().FindWithTag("Player")) {
        player = now;
        return true;
    }
    ContentError("target", fmt::format("MateAI on '{}': the dog it follows is gone; it waits here",
                                       object().Path()));
    return false;
}

void MateAI::OnFrame() {
    if (!TrackPlayer()) {
        StopFollow();
        SetAnimationState("Idle");
        return;
    }
    // TrackPlayer has returned true, so `player` can be dereferenced here.
    float d = glm::distance(transform().position(), player->transform().position());
    // The run test comes first, as a distance beyond both limits passes both tests. With
    // followDistance 6 and stopDistance 3, 7 m runs, 4 m walks and 2 m idles.
    if (d > followDistance)
        BeginFollow("Run");
    else if (d > stopDistance)
        BeginFollow("Walk");
    else {
        StopFollow();
        SetAnimationState("Idle");
    }
}

bool MateAI::following() const {
    return followPlayerSequence && world().SequenceRunning(followPlayerSequence);
}

void MateAI::BeginFollow(std::string_view state) {
    // Without this check each frame would start another FollowPlayer sequence.
    if (following()) return;
    followPlayerSequence = StartSequence(FollowPlayer());
    SetAnimationState(state);
}

// Ends only the refreshes; the agent's destination is left alone, and the speed of 0 set with
// "Idle" is what holds the mate.
void MateAI::StopFollow() {
    if (followPlayerSequence) StopSequence(followPlayerSequence);
    followPlayerSequence = {};
}

Sequence MateAI::FollowPlayer() {
    for (;;) {
        // Both references are looked up anew on each pass, because either can go away during the
        // wait. A failed path is reported and tried again 0.5 s later.
        NavAgent* agent = navMeshAgent.get();
        SceneObject* p = player.get();
        if (agent && p && agent->live() && !agent->SetDestination(p->transform().position()))
            ContentError("unreachable",
                         fmt::format("MateAI on '{}': no path on the navigation mesh from "
                                     "the mate to '{}'; it stays where it is",
                                     object().Path(), p->Path()));
        co_await WaitSeconds(kRefreshSeconds);
    }
}

void MateAI::SetAnimationState(std::string_view state) {
    Animator* a = mateAnimator.get();
    if (!a) return;
    a->SetBool("IsIdle", state == "Idle");
    a->SetBool("IsWalking", state == "Walk");
    a->SetBool("IsRunning", state == "Run");
    NavAgent* agent = navMeshAgent.get();
    if (!agent) return;
    if (state == "Run")
        agent->speed = runSpeed;
    else if (state == "Walk")
        agent->speed = walkSpeed;
    else if (state == "Idle")
        agent->speed = 0;
}

void MateAI::Describe(TypeBuilder<MateAI>& t) {
    t.Field("followDistance", &MateAI::followDistance)
        .Field("stopDistance", &MateAI::stopDistance)
        .Field("runSpeed", &MateAI::runSpeed)
        .Field("walkSpeed", &MateAI::walkSpeed);
}

}  // namespace dog
