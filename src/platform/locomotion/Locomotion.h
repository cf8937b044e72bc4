#pragma once
namespace dog {
class TypeRegistry;
// AnimalController and AnimalInput (needs the media and physics types first).
void RegisterLocomotion(TypeRegistry& registry);
}  // namespace dog
