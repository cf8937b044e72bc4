/*
 * Decides a race between the player and one rival from volume-entry events. OnVolumeEnter sorts
 * the entering body by tag and hands it to PlayerWins or RivalWins. Each of these sets finished_,
 * stops both racers, hides the controls and starts a timed sequence, Win or Loss, that shows the
 * result. Nothing here clears finished_, so one component instance settles one race.
 */
#include "activities/RaceFinishPoint.h"

#include "activities/RaceRacers.h"
#include "level/GUIManager.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void RaceFinishPoint::OnVolumeEnter(Collider& other) {
    if (finished_) return;
    SceneObject& dog = other.object();
    if (dog.CompareTag(race::kPlayerTag)) {
        PlayerWins(dog);
    } else if (dog.CompareTag(race::kRivalTag)) {
        // Both at the line in the same step: the player's entry may come second.
        if (const Collider* line = GetComponent<Collider>();
            line && race::PlayerTouches(world(), *line))
            PlayerWins(*race::Find(world(), race::kPlayerTag));
        else
            RivalWins(dog);
    }
}

void RaceFinishPoint::PlayerWins(SceneObject& dog) {
    // Set before the halts and the delayed sequence, so an entry that arrives in the meantime is
    // turned away at the top of OnVolumeEnter.
    finished_ = true;
    race::Play(humpingsound);
    race::PlayRunSound(false);
    race::Halt(&dog, "Idled");
    // The loser is looked up by tag because only the winner is passed in; if no such racer is
    // found, Halt does nothing.
    race::Halt(world(), race::kRivalTag, "Idled");
    race::SetActive(controls, false);
    StartSequence(Win());
}

void RaceFinishPoint::RivalWins(SceneObject& dog) {
    finished_ = true;
    race::PlayRunSound(false);
    race::Halt(&dog, "Idled");
    race::Halt(world(), race::kPlayerTag, "Idled");
    race::SetActive(controls, false);
    race::Play(lvlfailsound);
    StartSequence(Loss());
}

Sequence RaceFinishPoint::Win() {
    co_await WaitSeconds(kCutsceneDelay);
    race::SetActive(FinishCutscene, true);
    // Counted from the moment the cutscene appears, so success follows 1.2 + 5.2 = 6.4 s after the
    // win.
    co_await WaitSeconds(kCutsceneTime);
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowSuccess();
}

Sequence RaceFinishPoint::Loss() {
    co_await WaitSeconds(kFailDelay);
    race::SetActive(FailPnl, true);
}

void RaceFinishPoint::Describe(TypeBuilder<RaceFinishPoint>& t) {
    using T = RaceFinishPoint;
    t.Field("FinishCutscene", &T::FinishCutscene)
        .Field("controls", &T::controls)
        .Field("FailPnl", &T::FailPnl)
        .Field("lvlfailsound", &T::lvlfailsound)
        .Field("humpingsound", &T::humpingsound);
}

}  // namespace dog
