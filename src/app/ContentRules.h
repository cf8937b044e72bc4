#pragma once
// Content rules a level designer can break without the loader noticing:
// `dogsim scenes validate` runs them on every staged scene.
//
// - Clips: a LegacyAnimation's default clip, an Animator's default state and
//   transition states, and every binding that plays a clip or state by name
//   name one the target has.
// - Career levels (the level manager's levelinfo entries 0..10): each has its
//   content, start and success cutscene; enough goal-counting objects for its
//   goal count; and a route on the navigation mesh from its start to its first
//   destination, its decision point and every goal.
#include <string>
#include <vector>

namespace dog {

class World;
struct StagedScene;

// One line per broken rule, each naming the scene, the level and the object.
std::vector<std::string> CheckContentRules(World& world, const StagedScene& scene,
                                           const std::string& sceneName);

}  // namespace dog
