#include "characters/Characters.h"

#include "characters/AttachDirection.h"
#include "characters/DogController.h"
#include "characters/JoystickCanvas.h"
#include "characters/PlayerSounds.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

void RegisterCharacters(TypeRegistry& registry) {
    registry.Register<DogController>("DogController");
    registry.Register<PlayerSounds>("PlayerSounds");
    registry.Register<AttachDirection>("AttachDirection");
    registry.Register<JoystickCanvas>("JoystickCanvas");
}

}  // namespace dog
