#pragma once
namespace dog {
class TypeRegistry;
// The level activities' types (needs the platform and level types registered first).
void RegisterActivities(TypeRegistry& registry);
}  // namespace dog
