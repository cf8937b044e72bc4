#pragma once
// The action-RPG toolkit: character status, bag, quest log and database,
// scripted events with dialogue, the interaction prompt, attack parts, the
// orbit camera, the skill window, the menu manager, the player rig and the
// save. Game names never appear here; the game's rpg folder builds on it.
namespace dog {

class TypeRegistry;
void RegisterRpgToolkit(TypeRegistry& registry);

}  // namespace dog
