/*
 * Decides a race between the player and two rivals with one finished_ latch and three outcomes.
 * OnVolumeEnter picks the winner by tag, and the player takes precedence over either rival when
 * both touch the line. The matching handler stops the winner through the object it was given and
 * the other two by tag lookup. Win also stores the race mode before it asks the HUD for success,
 * while both rival outcomes end in Loss.
 */
#include "activities/RaceFinishPointTwo.h"

#include "activities/RaceRacers.h"
#include "front_end/GameData.h"
#include "level/GUIManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

namespace {

// The second rival's idle state has its own name.
constexpr std::string_view kIdled = "Idled";
constexpr std::string_view kIdle = "Idle";

}  // namespace

void RaceFinishPointTwo::OnVolumeEnter(Collider& other) {
    if (finished_) return;
    SceneObject& dog = other.object();
    const bool rival = dog.CompareTag(race::kRivalTag);
    const bool rivalTwo = dog.CompareTag(race::kRivalTwoTag);
    if (dog.CompareTag(race::kPlayerTag)) return PlayerWins(dog);
    // Bodies without a racer tag stop here, so the tie test below runs only for a rival's entry.
    if (!rival && !rivalTwo) return;
    // Both at the line in the same step: the player's entry may come second.
    if (const Collider* line = GetComponent<Collider>();
        line && race::PlayerTouches(world(), *line))
        return PlayerWins(*race::Find(world(), race::kPlayerTag));
    // Past the filter above at least one of the two flags is set, so "not rival" can only mean the
    // second rival.
    rival ? RivalWins(dog) : RivalTwoWins(dog);
}

// In a dead heat `dog` is the racer found by tag, not the body whose entry raised the event; the
// rival that did enter is then stopped by the tag lookups below.
void RaceFinishPointTwo::PlayerWins(SceneObject& dog) {
    finished_ = true;
    race::Play(humpingsound);
    race::PlayRunSound(false);
    race::Halt(&dog, kIdled);
    race::Halt(world(), race::kRivalTag, kIdled);
    race::Halt(world(), race::kRivalTwoTag, kIdle);
    race::SetActive(controls, false);
    StartSequence(Win());
}

void RaceFinishPointTwo::RivalWins(SceneObject& dog) {
    finished_ = true;
    world().console().Log("TakarRival");
    race::PlayRunSound(false);
    race::Halt(&dog, kIdled);
    race::Halt(world(), race::kPlayerTag, kIdled);
    race::Halt(world(), race::kRivalTwoTag, kIdle);
    race::SetActive(controls, false);
    race::Play(lvlfailsound);
    StartSequence(Loss());
}

// No fail sound when the second rival wins.
void RaceFinishPointTwo::RivalTwoWins(SceneObject& dog) {
    finished_ = true;
    world().console().Log("TakarRivalTwo");
    race::PlayRunSound(false);
    // Halt passes the state name on to the racer's Animator unchanged, so the winner needs kIdle
    // here while the two racers below take kIdled.
    race::Halt(&dog, kIdle);
    race::Halt(world(), race::kPlayerTag, kIdled);
    race::Halt(world(), race::kRivalTag, kIdled);
    race::SetActive(controls, false);
    StartSequence(Loss());
}

Sequence RaceFinishPointTwo::Win() {
    co_await WaitSeconds(kCutsceneDelay);
    race::SetActive(FinishCutscene, true);
    co_await WaitSeconds(kCutsceneTime);
    // Reached 1.2 + 5.2 = 6.4 s after the win; a sequence that ends before then leaves the stored
    // mode as it was.
    world().store().SetInt(keys::RaceMode, 3);  // before the success panel reads it
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowSuccess();
}

// Shared by both rival wins, so a sound played here would be heard for the second rival too.
Sequence RaceFinishPointTwo::Loss() {
    co_await WaitSeconds(kFailDelay);
    race::SetActive(FailPnl, true);
}

void RaceFinishPointTwo::Describe(TypeBuilder<RaceFinishPointTwo>& t) {
    using T = RaceFinishPointTwo;
    t.Field("FinishCutscene", &T::FinishCutscene)
        .Field("controls", &T::controls)
        .Field("FailPnl", &T::FailPnl)
        .Field("lvlfailsound", &T::lvlfailsound)
        .Field("humpingsound", &T::humpingsound);
}

}  // namespace dog
