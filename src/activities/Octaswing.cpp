/*
 * Drives a ride through three button presses counted in `count_`. OnEnable resets the count and
 * shows the cutscene set, ChangeParent swaps the mates and shows the button, and BTN_Swing sets
 * the speed of the shared GenericRotate. The first two presses schedule the button to be shown
 * again; the third schedules the success outcome.
 */
#include "activities/Octaswing.h"

#include "activities/GenericRotate.h"
#include "activities/SetActiveIfSet.h"
#include "level/GUIManager.h"
#include "platform/engine/World.h"

namespace dog {

void Octaswing::OnEnable() {
    count_ = 0;
    SetActiveIfSet(OctaSwingEnvi, false);
    SetActiveIfSet(OctaSwingCut, true);
}

void Octaswing::ChangeParent() {
    SetActiveIfSet(mate, false);
    SetActiveIfSet(mate2, true);
    SetActiveIfSet(SwingBtn, true);
}

void Octaswing::BTN_Swing() {
    // Tested before the increment below, so the first press runs case 0, the second reverses the
    // turn and the third runs case 2 at the fast speed. Later presses fall to the default.
    switch (count_) {
        case 0:
            Turn(kTurnSpeed);
            StartSequence(ShowSwingbtn());
            break;
        case 1:
            Turn(-kTurnSpeed);
            StartSequence(ShowSwingbtn());
            break;
        case 2:
            Turn(kFastTurnSpeed);
            StartSequence(ShowSuccess());
            break;
        default:
            break;  // the ride is done; it keeps its last speed
    }
    ++count_;
}

void Octaswing::Turn(float ySpeed) {
    GenericRotate* ride = GenericRotate::instance.get();
    if (!ride) {
        // Only the turning is lost here: BTN_Swing still starts its sequence and counts the press,
        // so the level can still succeed.
        ContentError("rotator", "Octaswing on '" + object().Path() +
                                    "': no GenericRotate in the scene; the ride cannot turn");
        return;
    }
    // Zeroes the x and z speeds as well; the new y speed holds until another call replaces it.
    ride->UpdateValues(0, ySpeed, 0);
}

Sequence Octaswing::ShowSwingbtn() {
    co_await WaitSeconds(kButtonDelay);
    SetActiveIfSet(SwingBtn, true);
}

Sequence Octaswing::ShowSuccess() {
    co_await WaitSeconds(kSuccessDelay);
    if (GUIManager* hud = GUIManager::instance.get())
        hud->ShowSuccess();
    else
        ContentError("hud", "Octaswing on '" + object().Path() +
                                "': no GUIManager in the scene; the ride cannot end the level");
}

void Octaswing::Describe(TypeBuilder<Octaswing>& t) {
    t.Field("OctaSwingEnvi", &Octaswing::OctaSwingEnvi)
        .Field("OctaSwingCut", &Octaswing::OctaSwingCut)
        .Field("mate", &Octaswing::mate)
        .Field("mate2", &Octaswing::mate2)
        .Field("SwingBtn", &Octaswing::SwingBtn)
        .Op("ChangeParent", &Octaswing::ChangeParent)
        .Op("BTN_Swing", &Octaswing::BTN_Swing);
}

}  // namespace dog
