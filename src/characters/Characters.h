#pragma once
namespace dog {
class TypeRegistry;
// DogController, PlayerSounds, AttachDirection, JoystickCanvas (needs the
// UI, media, physics and level types first).
void RegisterCharacters(TypeRegistry& registry);
}  // namespace dog
