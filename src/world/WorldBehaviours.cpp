/*
 * Registers the world components with the type registry, each under a string equal to its class
 * name. Scene data selects a component by such a string, so the odd spellings are part of the data
 * format: changing one here without changing the scenes would leave them naming an unknown type.
 */
#include "world/WorldBehaviours.h"

#include "world/AlwayShowMouse.h"
#include "world/AutoAddForce.h"
#include "world/AutoSetRotation.h"
#include "world/DestroyObjectC.h"
#include "world/ImageRotator.h"
#include "world/LockMouseC.h"
#include "world/Ondisbale.h"
#include "world/P_Movements.h"
#include "world/PlayerMecanimAnimationC.h"
#include "world/Rotate.h"
#include "world/RotateObjects.h"
#include "world/RotateObjectsPorpeller_2.h"
#include "world/Rotaterabm.h"
#include "world/SetAnimationSpeedC.h"
#include "world/ShakeCameraC.h"
#include "world/UnlockCursor.h"
#include "world/UpDownObjectC.h"
#include "world/UpperBodyAnimationMixC.h"
#include "world/moveObstacle.h"

namespace dog {

void RegisterWorldBehaviours(TypeRegistry& registry) {
    // Rotate, Rotaterabm and ImageRotator overwrite the rotation from angles they keep themselves,
    // while RotateObjects multiplies onto the current one, so only the latter builds on a rotation
    // set by something else.
    registry.Register<Rotate>("Rotate");
    registry.Register<RotateObjects>("RotateObjects");
    registry.Register<RotateObjectsPorpeller_2>("RotateObjectsPorpeller_2");
    registry.Register<moveObstacle>("moveObstacle");
    registry.Register<Rotaterabm>("Rotaterabm");
    registry.Register<UpDownObjectC>("UpDownObjectC");
    registry.Register<ImageRotator>("ImageRotator");
    registry.Register<ShakeCameraC>("ShakeCameraC");
    registry.Register<AutoAddForce>("AutoAddForce");
    registry.Register<AutoSetRotation>("AutoSetRotation");
    registry.Register<DestroyObjectC>("DestroyObjectC");
    registry.Register<Ondisbale>("Ondisbale");
    registry.Register<SetAnimationSpeedC>("SetAnimationSpeedC");
    registry.Register<UpperBodyAnimationMixC>("UpperBodyAnimationMixC");
    registry.Register<PlayerMecanimAnimationC>("PlayerMecanimAnimationC");
    // LockMouseC and UnlockCursor act at their first run, AlwayShowMouse on each frame; with the
    // latter in a scene, a lock taken by LockMouseC does not last.
    registry.Register<LockMouseC>("LockMouseC");
    registry.Register<UnlockCursor>("UnlockCursor");
    registry.Register<AlwayShowMouse>("AlwayShowMouse");
    registry.Register<P_Movements>("P_Movements");
}

}  // namespace dog
