#pragma once
namespace dog {
class TypeRegistry;
// Registers every platform and game type, in dependency order.
void RegisterAll(TypeRegistry& registry);
}  // namespace dog
