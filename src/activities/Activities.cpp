#include "activities/Activities.h"

#include "activities/BoneParticle.h"
#include "activities/EventCall.h"
#include "activities/FariesEvent.h"
#include "activities/FarisWheel.h"
#include "activities/GenericDisableObject.h"
#include "activities/GenericRotate.h"
#include "activities/GenericTargetMovement.h"
#include "activities/GenericTargetUpdate.h"
#include "activities/GiftBox.h"
#include "activities/ManageSwings.h"
#include "activities/Octaswing.h"
#include "activities/Randomnly_SpawnObjects.h"
#include "activities/RideGate.h"
#include "activities/SwingGift.h"

namespace dog {

void RegisterActivities(TypeRegistry& registry) {
    registry.Register<GenericTargetMovement>("GenericTargetMovement");
    registry.Register<GenericRotate>("GenericRotate");
    registry.Register<GenericTargetUpdate>("GenericTargetUpdate");
    registry.Register<GenericDisableObject>("GenericDisableObject");
    registry.Register<GiftBox>("GiftBox");
    registry.Register<BoneParticle>("BoneParticle");
    registry.Register<Randomnly_SpawnObjects>("Randomnly_SpawnObjects");
    registry.Register<ManageSwings>("ManageSwings");
    registry.Register<EventCall>("EventCall");
    registry.Register<SwingGift>("SwingGift");
    registry.Register<Octaswing>("Octaswing");
    registry.Register<FarisWheel>("FarisWheel");
    registry.Register<FariesEvent>("FariesEvent");
    registry.Register<RideGate>("RideGate");
}

}  // namespace dog
