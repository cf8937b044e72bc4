#pragma once
namespace dog {
class TypeRegistry;
// The rewards, analytics and prompts subsystem's component types.
void RegisterServices(TypeRegistry& registry);
}  // namespace dog
