/*
 * Reaches the path guide, the dog's components and the banner flag on behalf of the level pieces.
 * Nothing is cached: the guide and the components are looked up on each call, and a missing one
 * means a skipped step, not a failure. For the guide and the two locomotion components the skip is
 * also logged.
 */
#include "level/LevelLinks.h"

#include "ads/BannerAd_Show_Hide.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dog::links {

namespace {

// Returns null after logging when the component is missing, so callers need just a null test.
// `lost` ends the logged sentence with what the dog can no longer do.
template <class T>
T* DogPart(SceneObject& dog, std::string_view type, std::string_view lost) {
    T* c = dog.GetComponent<T>();
    if (!c) dog.world().console().Logf("dog '{}' has no {}; {}", dog.Path(), type, lost);
    return c;
}

}  // namespace

void AimPathGuide(World& world, SceneObject* destination) {
    if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get())
        guide->UpdateDestination(destination);
    else
        world.console().Log("no NavmeshPathDraw in the scene; the path guide is not aimed");
}

void EnableLocomotion(SceneObject& dog) {
    if (auto* c = DogPart<AnimalController>(dog, "AnimalController", "it will not move"))
        c->SetEnabled(true);
    if (auto* c = DogPart<AnimalInput>(dog, "AnimalInput", "it will not follow the controls"))
        c->SetEnabled(true);
}

void SetLockMovement(SceneObject& dog, bool locked) {
    if (auto* c = DogPart<AnimalController>(dog, "AnimalController",
                                            "its movement lock is left as it is"))
        c->LockMovement = locked;
}

// Drops the rotation constraints together with the position freeze that HoldDog adds, so a
// rotation constraint that is still wanted has to be set again afterwards.
void ClearConstraints(SceneObject& dog) {
    if (Rigidbody* rb = dog.GetComponent<Rigidbody>()) rb->constraints = kFreezeNone;
}

SceneObject& DogOf(Collider& collider) {
    if (Rigidbody* rb = collider.attachedRigidbody()) return rb->object();
    return collider.object();
}

void HoldDog(SceneObject& dog) {
    if (Rigidbody* rb = dog.GetComponent<Rigidbody>()) rb->constraints |= kFreezePosition;
    SetLockMovement(dog, false);
}

void AllowGameplayBanner() {
    BannerAd_Show_Hide::firstbanner = true;
}

}  // namespace dog::links
