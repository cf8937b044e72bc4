/*
 * Registers the two locomotion component types, so that AddComponent can find their type info in
 * the world's registry.
 */
#include "platform/locomotion/Locomotion.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"

namespace dog {

void RegisterLocomotion(TypeRegistry& registry) {
    registry.Register<AnimalController>("AnimalController");
    registry.Register<AnimalInput>("AnimalInput");
}

}  // namespace dog
