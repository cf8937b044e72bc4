#pragma once
namespace dog {
class TypeRegistry;
// The level runtime's types (needs the UI and media types registered first).
void RegisterLevel(TypeRegistry& registry);
}  // namespace dog
