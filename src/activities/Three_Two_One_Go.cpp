/*
 * Drives the race start as a resumable step machine and turns button input into actions of the
 * player's dog. delaytonext waits the time listed for step_ and calls RunStep, which switches the
 * labels and, at step 4, shows the controls and starts the racers. step_, stepStart_ and waited_
 * outlive a single run of the sequence, so OnDisable can bank the elapsed time and OnEnable can
 * start a new sequence at the same step. OnFrame polls the buttons separately and acts only while
 * the controls are active.
 */
#include "activities/Three_Two_One_Go.h"

#include "activities/GenericTargetMovement.h"
#include "activities/RaceRacers.h"
#include "platform/engine/Animator.h"
#include "platform/engine/World.h"
#include "platform/touch/TouchControls.h"

namespace dog {

namespace {

void PlayOn(const Ref<SceneObject>& o, const char* state) {
    if (SceneObject* p = o.get())
        if (auto* animator = p->GetComponent<Animator>()) animator->Play(state);
}

}  // namespace

void Three_Two_One_Go::OnFirstRun() {
    // OnEnable starts nothing until this is set, so an enable that comes before the first run does
    // not lead to a second countdown beside this one.
    started_ = true;
    StartSequence(delaytonext());
}

// Hiding the HUD ends the sequence; showing it again starts one that waits
// only what was left of the interrupted step.
void Three_Two_One_Go::OnDisable() {
    // Adds to waited_ because one step can be interrupted more than once: hidden 0.5 s into a 1.8
    // s wait and again 0.4 s after resuming, waited_ is 0.9 and 0.9 s remain.
    if (started_ && step_ < static_cast<int>(kWaits.size()))
        waited_ += world().time().time() - stepStart_;
}

void Three_Two_One_Go::OnEnable() {
    if (started_ && step_ < static_cast<int>(kWaits.size())) StartSequence(delaytonext());
}

Sequence Three_Two_One_Go::delaytonext() {
    while (step_ < static_cast<int>(kWaits.size())) {
        stepStart_ = world().time().time();
        co_await WaitSeconds(kWaits[step_] - waited_);
        // The banked time belongs to the interrupted step alone; left in place, it would shorten
        // the following waits as well.
        waited_ = 0;
        // The increment takes effect before RunStep's body runs: RunStep receives the step just
        // waited for, while step_ already names the next one. After step 5 it is 6, which ends the
        // loop and makes OnDisable and OnEnable leave the countdown alone.
        RunStep(step_++);
    }
}

void Three_Two_One_Go::RunStep(int step) {
    switch (step) {
        case 0:
            race::SetActive(three, true);
            break;
        case 1:
            race::SetActive(three, false);
            race::SetActive(two, true);
            break;
        case 2:
            race::SetActive(two, false);
            race::SetActive(one, true);
            break;
        case 3:
            race::SetActive(one, false);
            race::SetActive(go, true);
            break;
        case 4:
            race::SetActive(controlsactive, true);
            race::PlayRunSound(true);
            StartRacers();
            break;
        // Step 5, the last one: the go label disappears 7.1 + 1.8 = 8.9 s into the countdown, when
        // the racers have already been running for 1.8 s.
        default:
            race::SetActive(go, false);
            break;
    }
}

// The first race has no second rival: a missing racer is skipped, so the
// others still start.
void Three_Two_One_Go::StartRacers() {
    for (std::string_view tag : race::kRacerTags) {
        if (SceneObject* racer = race::Find(world(), tag)) {
            race::Start(*racer);
        } else if (tag != race::kRivalTwoTag) {
            ContentError(tag, fmt::format("Three_Two_One_Go on '{}': no live racer tagged \"{}\"",
                                          object().Path(), tag));
        }
    }
}

void Three_Two_One_Go::OnFrame() {
    SceneObject* controls = controlsactive.get();
    // Returning here leaves touchSprint_ untouched, so a Sprint button already held when the
    // controls first appear counts as a press on that frame.
    if (!controls || !controls->activeInHierarchy()) return;
    auto& touch = world().System<TouchControls>();
    // Compared with what was last seen, so a release while the HUD was hidden still counts.
    if (bool held = touch.GetButton("Sprint"); held != touchSprint_) {
        touchSprint_ = held;
        held ? sprintbtnRace() : sprintbtnRaceRelease();
    }
    if (touch.GetButtonDown("Jump")) jumpbtnRace();
}

void Three_Two_One_Go::sprintbtnRace() {
    if (SceneObject* dog = race::Find(world(), race::kPlayerTag))
        if (auto* mover = dog->GetComponent<GenericTargetMovement>())
            mover->moveSpeed = race::kSprintSpeed;
    PlayOn(sprintbtn, "SprintBtnAnimScale");
    world().console().Log("btnpressed");
}

// Sets the fixed cruise speed instead of restoring an earlier one: a mover that stood at 6 m/s
// before the press is at 5.2 m/s after the release.
void Three_Two_One_Go::sprintbtnRaceRelease() {
    if (SceneObject* dog = race::Find(world(), race::kPlayerTag))
        if (auto* mover = dog->GetComponent<GenericTargetMovement>())
            mover->moveSpeed = race::kCruiseSpeed;
    PlayOn(sprintbtn, "SprintBtnAnimScaleReverse");
    world().console().Log("btnreleased");
}

void Three_Two_One_Go::jumpbtnRace() {
    if (AudioSource* bark = barksoundjump.get()) bark->Play();
    // Looked up after the bark, which is therefore heard even when there is no player racer or it
    // has no Animator.
    SceneObject* dog = race::Find(world(), race::kPlayerTag);
    auto* animator = dog ? dog->GetComponent<Animator>() : nullptr;
    if (!animator) return;
    // Asking for the state already playing would not rewind it; every press jumps anew.
    if (animator->IsPlaying("Jump High")) animator->Play("Run");
    animator->Play("Jump High");
}

void Three_Two_One_Go::Describe(TypeBuilder<Three_Two_One_Go>& t) {
    using T = Three_Two_One_Go;
    t.Field("three", &T::three)
        .Field("two", &T::two)
        .Field("one", &T::one)
        .Field("go", &T::go)
        .Field("controlsactive", &T::controlsactive)
        .Field("sprintbtn", &T::sprintbtn)
        .Field("barksoundjump", &T::barksoundjump)
        .Op("sprintbtnRace", &T::sprintbtnRace)
        .Op("sprintbtnRaceRelease", &T::sprintbtnRaceRelease)
        .Op("jumpbtnRace", &T::jumpbtnRace);
}

}  // namespace dog
