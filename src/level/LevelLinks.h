#pragma once
// Small calls the level runtime makes into the path guide and the dog's
// locomotion and body, kept in one place so every level piece does them alike.
// The path guide (NavmeshPathDraw.instance), the locomotion (AnimalController,
// AnimalInput) and the platform's Rigidbody are used directly.
#include "platform/engine/Reflection.h"

namespace dog {
class Collider;
class SceneObject;
class World;
}  // namespace dog

namespace dog::links {

// Points the path guide at `destination` (empty clears it); logged when there is none.
void AimPathGuide(World& world, SceneObject* destination);

// Enables the dog's AnimalController and AnimalInput.
void EnableLocomotion(SceneObject& dog);
// The AnimalController's LockMovement.
void SetLockMovement(SceneObject& dog, bool locked);
// Clears every constraint of the dog's Rigidbody, if it has one.
void ClearConstraints(SceneObject& dog);

// The object a collider moves with: its body's, else its own.
SceneObject& DogOf(Collider& collider);
// Stops a dog where it stands for a panel: its body's position frozen (its
// rotation constraints kept), its movement lock released.
void HoldDog(SceneObject& dog);

// BannerAd_Show_Hide.firstbanner := true (the tutorial is done).
void AllowGameplayBanner();

}  // namespace dog::links
