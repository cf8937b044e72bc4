#pragma once
// The action layer: quests, scripted events and conditions on the RPG toolkit.
namespace dog {

class TypeRegistry;
void RegisterRpg(TypeRegistry& registry);
// Stats, spawning, the game-over screen and the data records.
void RegisterRpgStats(TypeRegistry& registry);

}  // namespace dog
