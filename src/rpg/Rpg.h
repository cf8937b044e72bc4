#pragma once
// The action layer: quests, scripted events and conditions on the RPG toolkit.
namespace dog {

class TypeRegistry;
void RegisterRpg(TypeRegistry& registry);

}  // namespace dog
