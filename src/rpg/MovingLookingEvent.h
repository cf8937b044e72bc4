#pragma once
// A mover and looker an event sequence drives: each physics step it turns
// towards lookAtObject and moves towards its destination (by position or
// through its character controller); on arrival it may stop, send a message
// to its own object and advance the `source` event once.
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"

namespace dog {

class MovingLookingEvent : public Component {
  public:
    glm::vec3 destinationPosition{0.0f};  // overwritten from destinationObject when set
    Ref<SceneObject> destinationObject;
    float moveSpeed = 5.0f;          // m per second
    glm::vec3 lookToRotation{0.0f};  // kept for scene data; not used
    Ref<SceneObject> lookAtObject;
    float lookSpeed = 5.0f;  // turn rate factor, per second
    bool onMoving = false;
    bool onLooking = false;
    bool useCharacterController = false;
    bool lockYAngle = false;
    float reachDistance = 0.1f;  // m
    std::string sendMsgWhenReact;
    bool stopWhenReach = false;
    bool stopSending = false;  // the source was advanced already
    Ref<ScriptedEvent> source;

    void OnPhysicsStep() override;
    static void Describe(TypeBuilder<MovingLookingEvent>& t);

  private:
    void MoveTowardsTarget(glm::vec3 target, float dt);
    void Arrive();
};

}  // namespace dog
