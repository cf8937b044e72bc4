/*
 * Steps an object along a list of waypoints, with `currentTargetIndex_` as the only progress kept
 * between frames. OnEnable resets it and faces the first waypoint; OnFrame moves, advances the
 * index on arrival and faces the next one.
 */
#include "activities/GenericTargetMovement.h"

#include <utility>

#include <glm/glm.hpp>

#include "platform/engine/World.h"

namespace dog {

void GenericTargetMovement::OnEnable() {
    currentTargetIndex_ = 0;
    // With no waypoints the component stays enabled, and OnFrame returns at its index check.
    if (targets.empty()) return;
    world().console().Logf("Index :{}", currentTargetIndex_);
    LookAtTarget(0);
}

// A full look-at: the mover tilts towards a higher or lower waypoint.
void GenericTargetMovement::LookAtTarget(int index) {
    if (SceneObject* t = targets[index].get()) transform().LookAt(t->transform().position());
}

void GenericTargetMovement::OnFrame() {
    const int count = static_cast<int>(targets.size());
    if (currentTargetIndex_ >= count) return;
    SceneObject* target = targets[currentTargetIndex_].get();
    if (!target) {
        // A waypoint gone from the scene: go on to the next rather than stand still.
        if (!std::exchange(warnedEmpty_, true))
            world().console().Logf("GenericTargetMovement on '{}': waypoint {} is empty; skipped",
                                   object().Path(), currentTargetIndex_);
    } else {
        glm::vec3 goal = target->transform().position();  // now: a moving waypoint is followed
        glm::vec3 pos = transform().position();
        glm::vec3 to = goal - pos;
        float distance = glm::length(to);
        float step = moveSpeed * world().time().deltaTime();
        // At 5 m/s and 0.02 s a step is 0.1 m: from 3 m away the object covers a thirtieth of the
        // gap. Within one step it lands on the goal, which prevents overshooting and, at distance
        // 0, a division by zero.
        pos = distance <= step ? goal : pos + to * (step / distance);
        transform().SetPosition(pos);
        if (glm::length(goal - pos) >= kReachDistance) return;
    }
    // At most one waypoint is passed per frame, and an unused part of the step is dropped.
    ++currentTargetIndex_;
    if (currentTargetIndex_ < count) {
        LookAtTarget(currentTargetIndex_);
    } else {
        world().console().Log("Reached the final target.");
        SetEnabled(false);
    }
}

void GenericTargetMovement::Describe(TypeBuilder<GenericTargetMovement>& t) {
    t.Field("targets", &GenericTargetMovement::targets)
        .Field("moveSpeed", &GenericTargetMovement::moveSpeed);
}

}  // namespace dog
