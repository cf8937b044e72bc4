#pragma once
namespace dog {
class TypeRegistry;
// The player dog's parts, the companions, NPCs and cutscene dogs, the mood
// indicators and eating (needs the UI, media, physics, navigation, level and
// activity types first).
void RegisterCharacters(TypeRegistry& registry);
}  // namespace dog
