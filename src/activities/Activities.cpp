#include "activities/Activities.h"

#include "activities/BoneParticle.h"
#include "activities/GenericDisableObject.h"
#include "activities/GenericRotate.h"
#include "activities/GenericTargetMovement.h"
#include "activities/GenericTargetUpdate.h"
#include "activities/GiftBox.h"
#include "activities/Randomnly_SpawnObjects.h"

namespace dog {

void RegisterActivities(TypeRegistry& registry) {
    registry.Register<GenericTargetMovement>("GenericTargetMovement");
    registry.Register<GenericRotate>("GenericRotate");
    registry.Register<GenericTargetUpdate>("GenericTargetUpdate");
    registry.Register<GenericDisableObject>("GenericDisableObject");
    registry.Register<GiftBox>("GiftBox");
    registry.Register<BoneParticle>("BoneParticle");
    registry.Register<Randomnly_SpawnObjects>("Randomnly_SpawnObjects");
}

}  // namespace dog
