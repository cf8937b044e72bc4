#pragma once
// What the race components share about the racers: their tags, finding one,
// starting and halting it, and the running sound on the HUD. Not a component.
#include <array>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {
class Collider;
class World;
}  // namespace dog

namespace dog::race {

inline constexpr std::string_view kPlayerTag = "RaceDogPlayer";
inline constexpr std::string_view kRivalTag = "RaceDogRival";
inline constexpr std::string_view kRivalTwoTag = "RaceDogRivalTwo";
inline constexpr std::array<std::string_view, 3> kRacerTags{kPlayerTag, kRivalTag, kRivalTwoTag};

inline constexpr float kSprintSpeed = 6.5f;  // m/s while sprint is held
inline constexpr float kCruiseSpeed = 5.2f;  // m/s after every release

// The live racer with that tag, or null.
SceneObject* Find(World& world, std::string_view tag);
// Enables its waypoint mover (the chain starts again) and plays "Run".
void Start(SceneObject& racer);
// Disables its waypoint mover where it stands and plays `state`.
void Halt(SceneObject* racer, std::string_view state);
void Halt(World& world, std::string_view tag, std::string_view state);
// Small steps on optional references: nothing when the reference is empty.
void SetActive(const Ref<SceneObject>& o, bool on);
void Play(const Ref<AudioSource>& source);

// The HUD's running sound; nothing when there is no HUD.
void PlayRunSound(bool on);
// True while the live player racer touches the volume `finish` (a tie at the line).
bool PlayerTouches(World& world, const Collider& finish);

}  // namespace dog::race
