#pragma once
// Calls from the level manager and the HUD into the path guide, the dog's
// locomotion and pieces written against their names only: the dog-switch
// offer (`DogChangeReward`) and the gameplay banner flag (`BannerAd_Show_Hide`).
// Those two go through the type registry by name, so whichever build registers
// them is reached, and a build without them plays on with a console line.
// What each relies on:
//   DogChangeReward      ops "closePanel", "Des"
//   BannerAd_Show_Hide   field "firstbanner" (bool; the static, described as a property)
// The path guide (NavmeshPathDraw.instance), the locomotion (AnimalController,
// AnimalInput) and the platform's Rigidbody are used directly.
#include <string_view>

#include "platform/engine/Reflection.h"

namespace dog {
class SceneObject;
class World;
class Component;
}  // namespace dog

namespace dog::links {

// The first component of the registered type named `type`, live ones before
// inactive ones; null when the type is not registered or nothing carries it.
Component* Find(World& world, std::string_view type);

// Points the path guide at `destination` (empty clears it); logged when there is none.
void AimPathGuide(World& world, SceneObject* destination);

// Enables the dog's AnimalController and AnimalInput.
void EnableLocomotion(SceneObject& dog);
// The AnimalController's LockMovement.
void SetLockMovement(SceneObject& dog, bool locked);
// Clears every constraint of the dog's Rigidbody, if it has one.
void ClearConstraints(SceneObject& dog);

// DogChangeReward.closePanel() / DogChangeReward.Des().
void CloseDogOffer(World& world);
void RemoveDogOffer(World& world);

// BannerAd_Show_Hide.firstbanner := true (the tutorial is done).
void AllowGameplayBanner(World& world);

}  // namespace dog::links
