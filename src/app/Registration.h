#pragma once
namespace dog {
class TypeRegistry;
// Registers every platform and game type, in dependency order.
void RegisterAll(TypeRegistry& registry);
class PlayVerbs;
// Adds each subsystem's play-script verbs to the table.
void RegisterPlayVerbs(PlayVerbs& verbs);
}  // namespace dog
