#pragma once
namespace dog {
class TypeRegistry;
// The front end's component types (needs the UI and audio types registered first).
void RegisterFrontEnd(TypeRegistry& registry);
}  // namespace dog
