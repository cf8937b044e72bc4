/*
 * Runs the tutorial as a small state machine on `count`. OnFrame polls the touch controls and
 * schedules HideJoystick, HideRun and Attack, which move `count` on and so open the next input
 * test. The public steps are registered in Describe to be called by name. FOV and FOVCheck carry
 * the opening zoom from DecreaseFOV into OnFrame. Empty object references are skipped, while a
 * missing guide, text entry, control entry or zoom camera is reported through ContentError.
 */
#include "level/Tutorial.h"

#include <fmt/format.h>

#include "activities/GenericTargetMovement.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"
#include "platform/touch/TouchControls.h"

namespace dog {

namespace {

void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}

// Leaves the target where it is unless both ends are set; scale and parent are not touched.
void CopyPose(const Ref<SceneObject>& from, const Ref<SceneObject>& to) {
    SceneObject* f = from.get();
    SceneObject* t = to.get();
    if (!f || !t) return;
    t->transform().SetPosition(f->transform().position());
    t->transform().SetRotation(f->transform().rotation());
}

}  // namespace

void Tutorial::OnCreate() {
    instance = this;
}

void Tutorial::OnDestroy() {
    // A newer Tutorial may already have taken `instance`; clearing it without this test would
    // unregister that one.
    if (instance.get() == this) instance = nullptr;
}

void Tutorial::OnFirstRun() {
    FOVCheck = false;
    disbalejump = false;
    jumpcheck = false;
    if (VirtualCamera* cam = virtualcam3.get()) cam->SetFieldOfView(kStartFov);
    // Named by a string, not a member pointer, so the compiler will not notice if this name and
    // the one registered in Describe drift apart.
    Invoke("Enabletrue", kSnatchDelay);
}

void Tutorial::OnFrame() {
    // One degree a frame, so the zoom lasts as many frames whatever the rate.
    if (FOVCheck) {
        VirtualCamera* cam = virtualcam3.get();
        // The test uses the value before the step, so the view ends one degree below the floor:
        // from 60 it goes 59, 58 and so on, 12 still passes and gives 11, and the next frame ends
        // the zoom after 49 steps.
        if (cam && FOV >= kZoomFloor) {
            cam->SetFieldOfView(cam->fieldOfView() - 1);
            FOV = cam->fieldOfView();
        } else {
            FOVCheck = false;
        }
    }
    const auto& touch = world().System<TouchControls>();
    const bool moving = touch.GetAxis("Horizontal") > 0 || touch.GetAxis("Vertical") > 0;
    if (count == 0 && moving) Invoke(&Tutorial::HideJoystick, kMoveDelay);
    if (touch.GetButton("Sprint") && moving && count == 1) Invoke(&Tutorial::HideRun, kRunDelay);
    if (touch.GetButton("Fire2") && count == 2) Invoke(&Tutorial::Attack, kAttackDelay);
    if (touch.GetButton("Fire1")) {
        if (SceneObject* cat = Cat3.get()) {
            if (auto* run = cat->GetComponent<GenericTargetMovement>()) run->SetEnabled(true);
            if (auto* anim = cat->GetComponent<Animator>()) anim->SetEnabled(true);
        }
        if (Canvas* c = ControlsCanvas.get()) c->SetEnabled(false);
        Invoke(&Tutorial::TutorialComplete, kEndDelay);
    }
}

// FOV is reloaded from the camera because OnFrame tests this copy, which may be left over from an
// earlier zoom. Without a camera the flag is still set, and the next OnFrame clears it.
void Tutorial::DecreaseFOV() {
    FOVCheck = true;
    if (VirtualCamera* cam = virtualcam3.get())
        FOV = cam->fieldOfView();
    else
        ContentError("virtualcam3", "Tutorial: no opening camera (virtualcam3); nothing zooms");
}

void Tutorial::TutStart() {
    SetActive(PlayerCamera, true);
    SetActive(CutSceneRig, false);
    SetActive(DogPlayer, true);
    CopyPose(TutStartPos, DogPlayer);
    SetActive(controls, true);
    ShowControl(0);
    UpdateDestination();
    UpdateInstruction(0);
}

void Tutorial::UpdateDestination() {
    NavmeshPathDraw* guide = NavmeshPathDraw::instance.get();
    if (!guide) {
        ContentError("guide",
                     "Tutorial: no path guide in the scene; the way to the cat is not drawn");
        return;
    }
    // This just stores the target; the line changes at the guide's next Draw. An empty CatCutScen
    // clears the target, and the guide then keeps the line it drew last.
    guide->UpdateDestination(CatCutScen.get());
}

void Tutorial::ShowJoystick() {
    StartSequence(JoystickHint());
}

Sequence Tutorial::JoystickHint() {
    co_await WaitSeconds(kJoystickDelay);
    UpdateInstruction(1);
    ShowControl(1);
}

void Tutorial::CatPosition() {
    SetActive(Cat, true);
    CopyPose(Catpos, Cat);
}

void Tutorial::Enabletrue() {
    if (AudioSource* s = Snatchsound.get()) s->Play();
}

// Callable from outside with any number, so both ends are checked; a bad index is reported and the
// current text stays. The class itself asks for 0, 1 and 2, which leaves 3 and 4 to outside
// callers.
void Tutorial::UpdateInstruction(int i) {
    if (i < 0 || i >= static_cast<int>(TutInfo.size())) {
        ContentError("TutInfo",
                     fmt::format("Tutorial on '{}': TutInfo has no text {}; the scene needs 0..4",
                                 object().Path(), i));
        return;
    }
    if (Text* t = TutText.get()) t->SetText(TutInfo[i]);
}

// Switches an entry on and hides none of the earlier ones, so the controls add up as the course
// goes on.
void Tutorial::ShowControl(int i) {
    if (i < static_cast<int>(Controls.size())) {
        SetActive(Controls[i], true);
        return;
    }
    ContentError("Controls",
                 fmt::format("Tutorial on '{}': Controls has no entry {}; the scene needs 0..2",
                             object().Path(), i));
}

void Tutorial::HideJoystick() {
    UpdateInstruction(2);
    ShowControl(2);
    count = 1;
}

void Tutorial::HideRun() {
    // The step advances before the hint is looked for, so a missing group or child cannot hold up
    // the course. Hiding child 1 needs at least two children in the group.
    count = 2;
    if (Controls.size() > 2)
        if (SceneObject* group = Controls[2].get(); group && group->children().size() > 1)
            group->children()[1]->SetActive(false);
}

void Tutorial::Attack() {
    count = 3;
}

void Tutorial::TutorialComplete() {
    SetActive(DogPlayer, false);
    SetActive(PlayerCamera, false);
    SetActive(FinalCutScene, true);
}

void Tutorial::Describe(TypeBuilder<Tutorial>& t) {
    using T = Tutorial;
    // HideJoystick, HideRun, Attack and TutorialComplete need no registered name, as OnFrame
    // schedules them by member pointer.
    t.Field("ControlsCanvas", &T::ControlsCanvas)
        .Field("DogPlayer", &T::DogPlayer)
        .Field("PlayerCamera", &T::PlayerCamera)
        .Field("CutSceneRig", &T::CutSceneRig)
        .Field("TutStartPos", &T::TutStartPos)
        .Field("Cat", &T::Cat)
        .Field("Cat3", &T::Cat3)
        .Field("Catpos", &T::Catpos)
        .Field("controls", &T::controls)
        .Field("TutorialStartPanel", &T::TutorialStartPanel)
        .Field("TutorialEndpanel", &T::TutorialEndpanel)
        .Field("count", &T::count)
        .Field("Controls", &T::Controls)
        .Field("TutInfo", &T::TutInfo)
        .Field("TutText", &T::TutText)
        .Field("virtualcam3", &T::virtualcam3)
        .Field("FOV", &T::FOV)
        .Field("FOVCheck", &T::FOVCheck)
        .Field("CatCutScen", &T::CatCutScen)
        .Field("FinalCutScene", &T::FinalCutScene)
        .Field("Snatchsound", &T::Snatchsound)
        .Field("disbalejump", &T::disbalejump)
        .Field("jumpcheck", &T::jumpcheck)
        .Op("DecreaseFOV", &T::DecreaseFOV)
        .Op("TutStart", &T::TutStart)
        .Op("UpdateDestination", &T::UpdateDestination)
        .Op("ShowJoystick", &T::ShowJoystick)
        .Op("CatPosition", &T::CatPosition)
        .Op("Enabletrue", &T::Enabletrue)
        .Op("UpdateInstruction", &T::UpdateInstruction);
}

}  // namespace dog
