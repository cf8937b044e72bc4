/*
 * Each physics step handles looking first and then one of two ways of moving, chosen by
 * useCharacterController. Both ways end in Arrive, which handles stopping, the message and the
 * source event. onMoving and onLooking are the switches that a sequence sets and Arrive may clear.
 */
#include "rpg/MovingLookingEvent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/World.h"
#include "platform/physics/CharacterController.h"

namespace dog {

void MovingLookingEvent::OnPhysicsStep() {
    const float dt = world().time().fixedDeltaTime();
    if (onLooking && lookAtObject) {
        glm::vec3 d = lookAtObject->transform().position() - transform().position();
        if (lockYAngle) d.y = 0;
        // A near-zero direction has no usable heading, so the rotation is kept. Otherwise the turn
        // covers a fraction of the remaining angle: lookSpeed 5 at dt 0.02 gives 0.1 per step, and
        // the cap at 1 prevents overshoot.
        if (glm::length(d) > 1e-6f)
            transform().SetRotation(glm::slerp(transform().rotation(), LookRotation(d),
                                               glm::min(1.0f, dt * lookSpeed)));
    }
    if (onMoving && !useCharacterController) {
        // Copied on each step so a moving target is followed; if the reference is later unset, the
        // last position remains the goal.
        if (destinationObject) destinationPosition = destinationObject->transform().position();
        const float r = glm::distance(transform().position(), destinationPosition);
        if (r >= reachDistance) MoveTowardsTarget(destinationPosition, dt);
        // r was measured before the move, so a step that comes within reach is normally noticed on
        // the next physics step.
        if (r <= reachDistance) Arrive();
    }
    if (onMoving && useCharacterController) {
        glm::vec3 target = destinationPosition;
        if (destinationObject)
            target = destinationPosition = destinationObject->transform().position();
        const glm::vec3 d = target - transform().position();
        if (glm::length(d) > reachDistance) {
            // Without a controller the object neither moves nor arrives.
            if (auto* cc = GetComponent<CharacterController>())
                cc->Move(glm::normalize(d) * moveSpeed * dt);
        } else {
            Arrive();
        }
    }
}

void MovingLookingEvent::MoveTowardsTarget(glm::vec3 target, float dt) {
    const glm::vec3 p = transform().position();
    const glm::vec3 d = target - p;
    const float len = glm::length(d);
    const float step = moveSpeed * dt;
    // Lands exactly on the target when one step covers the rest, which avoids overshoot. With
    // moveSpeed 5 and dt 0.02 a step is 0.1, so a distance of 0.25 takes two full steps and then
    // lands. The zero test also avoids dividing by len.
    transform().SetPosition(len <= step || len == 0 ? target : p + d / len * step);
}

void MovingLookingEvent::Arrive() {
    if (stopWhenReach) onMoving = onLooking = false;
    // If stopWhenReach is off, the message goes out again on each step spent within reach.
    if (!sendMsgWhenReact.empty()) world().SendMessage(object(), sendMsgWhenReact);
    if (source && !stopSending) {
        // Set before NextStep, so a call that leads back here can't advance the source twice.
        stopSending = true;
        source->NextStep();
    }
}

void MovingLookingEvent::Describe(TypeBuilder<MovingLookingEvent>& t) {
    using M = MovingLookingEvent;
    t.Field("destinationPosition", &M::destinationPosition)
        .Field("destinationObject", &M::destinationObject)
        .Field("moveSpeed", &M::moveSpeed)
        .Field("lookToRotation", &M::lookToRotation)
        .Field("lookAtObject", &M::lookAtObject)
        .Field("lookSpeed", &M::lookSpeed)
        .Field("onMoving", &M::onMoving)
        .Field("onLooking", &M::onLooking)
        .Field("useCharacterController", &M::useCharacterController)
        .Field("lockYAngle", &M::lockYAngle)
        .Field("reachDistance", &M::reachDistance)
        .Field("sendMsgWhenReact", &M::sendMsgWhenReact)
        .Field("stopWhenReach", &M::stopWhenReach)
        .Field("stopSending", &M::stopSending)
        .Field("source", &M::source);
}

}  // namespace dog
