#pragma once
namespace dog {
class TypeRegistry;
// The ads subsystem's component types.
void RegisterAds(TypeRegistry& registry);
}  // namespace dog
