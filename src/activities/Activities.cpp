/*
 * Binds activity component classes to the names under which the type registry knows them.
 * RegisterActivities is a flat run of independent Register calls on the registry passed in; it
 * creates no components and keeps no state of its own. The registry and the component classes are
 * used directly, with no lookup or condition between the entries.
 */
#include "activities/Activities.h"

#include "activities/BoneParticle.h"
#include "activities/CarryPickup.h"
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
#include "activities/RaceDogs_Active.h"
#include "activities/RaceFinishPoint.h"
#include "activities/RaceFinishPointTwo.h"
#include "activities/Race_Mode_Cutscene.h"
#include "activities/Randomnly_SpawnObjects.h"
#include "activities/RideGate.h"
#include "activities/SwingGift.h"
#include "activities/Three_Two_One_Go.h"

namespace dog {

// A new activity needs its header included above and an entry here. The string is written out by
// hand, so renaming a class leaves its registered name unchanged, and odd spellings such as
// "Randomnly_SpawnObjects" must be kept wherever the name is used as a key.
void RegisterActivities(TypeRegistry& registry) {
    registry.Register<GenericTargetMovement>("GenericTargetMovement");
    registry.Register<GenericRotate>("GenericRotate");
    registry.Register<GenericTargetUpdate>("GenericTargetUpdate");
    registry.Register<GenericDisableObject>("GenericDisableObject");
    registry.Register<GiftBox>("GiftBox");
    registry.Register<CarryPickup>("CarryPickup");
    registry.Register<BoneParticle>("BoneParticle");
    registry.Register<Randomnly_SpawnObjects>("Randomnly_SpawnObjects");
    registry.Register<ManageSwings>("ManageSwings");
    registry.Register<EventCall>("EventCall");
    registry.Register<SwingGift>("SwingGift");
    registry.Register<Octaswing>("Octaswing");
    registry.Register<FarisWheel>("FarisWheel");
    registry.Register<FariesEvent>("FariesEvent");
    registry.Register<RideGate>("RideGate");
    registry.Register<RaceDogs_Active>("RaceDogs_Active");
    registry.Register<Race_Mode_Cutscene>("Race_Mode_Cutscene");
    registry.Register<Three_Two_One_Go>("Three_Two_One_Go");
    registry.Register<RaceFinishPoint>("RaceFinishPoint");
    registry.Register<RaceFinishPointTwo>("RaceFinishPointTwo");
}

}  // namespace dog
