#pragma once
// Registration of the animation, cutscene, audio, effect and camera types.
namespace dog {
class TypeRegistry;
void RegisterMedia(TypeRegistry& registry);
}  // namespace dog
