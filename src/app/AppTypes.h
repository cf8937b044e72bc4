#pragma once
// Types of the application itself: the demo scene's components.
namespace dog {
class TypeRegistry;
void RegisterAppTypes(TypeRegistry& registry);
}  // namespace dog
