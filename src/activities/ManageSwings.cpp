#include "activities/ManageSwings.h"

#include "activities/GenericTargetMovement.h"
#include "activities/SetActiveIfSet.h"
#include "level/GUIManager.h"
#include "platform/engine/World.h"

namespace dog {

void ManageSwings::EnableCanvas() {
    if (Canvas* canvas = SwingCanvas.get()) canvas->SetEnabled(true);
    SetActiveIfSet(fade, true);
    StartSequence(ChangeDogPos());
    if (AudioSource* music = Bgmusic.get()) music->Play();
}

// Behind the fade: before the first push the player's dog copy takes its place
// by the swing; before every later one the mate goes back to its seat, hidden
// until the fade ends. Then the gift for the coming push appears.
Sequence ManageSwings::ChangeDogPos() {
    world().console().Logf("ChangeDogPos :{}", count_);
    co_await WaitSeconds(kPlaceDelay);
    if (count_ <= 0) {
        if (SceneObject* dog = cutdog.get()) {
            // The copy's own component knows which dog is shown; a message keeps
            // this activity free of how the cutscene dogs are set up.
            world().SendMessage(*dog, "UpdateDogPos", Value(newDogPos), true);
        }
    } else if (SceneObject* rider = mate.get()) {
        if (SceneObject* seat = MatePos.get()) {
            rider->transform().SetPosition(seat->transform().position());
            rider->transform().SetRotation(seat->transform().rotation());
        }
        rider->SetActive(false);
    }
    if (count_ >= 0 && count_ < static_cast<int>(gift.size())) SetActiveIfSet(gift[count_], true);
}

void ManageSwings::AfterFade() {
    world().console().Log("FadeComplete");
    SetActiveIfSet(fade, false);
    SetActiveIfSet(SwingBtns, true);
    SetActiveIfSet(mate, true);
    SetActiveIfSet(mate0, false);
}

void ManageSwings::OnSwingBtnClick() {
    ++count_;
    SetMateRiding(true);
    if (count_ < kPushes)
        StartSequence(WaitForSecondTurn());
    else
        StartSequence(ShowSuccess());
}

Sequence ManageSwings::WaitForSecondTurn() {
    co_await WaitSeconds(kRideBeforeAction);
    if (SceneObject* dog = cutdog.get()) world().SendMessage(*dog, "PlayDogAnimation", {}, true);
    co_await WaitSeconds(kActionToFade);
    SetMateRiding(false);
    SetActiveIfSet(SwingBtns, false);
    SecondTurn();
}

void ManageSwings::SecondTurn() {
    SetActiveIfSet(fade, true);
    StartSequence(ChangeDogPos());
}

Sequence ManageSwings::ShowSuccess() {
    co_await WaitSeconds(kSuccessDelay);
    if (GUIManager* hud = GUIManager::instance.get())
        hud->ShowSuccess();
    else
        ContentError("hud", "ManageSwings on '" + object().Path() +
                                "': no GUIManager in the scene; the swings cannot end the level");
    if (AudioSource* music = Bgmusic.get()) music->Pause();
}

// Enabling the mover starts the swing path from its first waypoint.
void ManageSwings::SetMateRiding(bool on) {
    SceneObject* rider = mate.get();
    auto* mover = rider ? rider->GetComponent<GenericTargetMovement>() : nullptr;
    if (mover)
        mover->SetEnabled(on);
    else
        ContentError("mover", "ManageSwings on '" + object().Path() +
                                  "': the mate has no GenericTargetMovement; it cannot ride");
}

void ManageSwings::Describe(TypeBuilder<ManageSwings>& t) {
    t.Field("SwingCanvas", &ManageSwings::SwingCanvas)
        .Field("fade", &ManageSwings::fade)
        .Field("SwingBtns", &ManageSwings::SwingBtns)
        .Field("mate", &ManageSwings::mate)
        .Field("mate0", &ManageSwings::mate0)
        .Field("cutdog", &ManageSwings::cutdog)
        .Field("newDogPos", &ManageSwings::newDogPos)
        .Field("MatePos", &ManageSwings::MatePos)
        .Field("gift", &ManageSwings::gift)
        .Field("Bgmusic", &ManageSwings::Bgmusic)
        .Op("EnableCanvas", &ManageSwings::EnableCanvas)
        .Op("OnSwingBtnClick", &ManageSwings::OnSwingBtnClick)
        .Op("AfterFade", &ManageSwings::AfterFade)
        .Op("SecondTurn", &ManageSwings::SecondTurn);
}

}  // namespace dog
