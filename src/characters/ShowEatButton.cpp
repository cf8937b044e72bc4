/*
 * Runs the meal from the dog's arrival to the counted goal. Volume events keep `inside_` up to
 * date, and its changes between empty and occupied switch the button through Offer. The button's
 * click calls LockPlayerInput, which finds the current dog's controller, locks and places the dog,
 * and starts HideObject to report the goal to GameManager. `eaten_` lets this happen once, while
 * `animalController` caches the last controller found for later calls.
 */
#include "characters/ShowEatButton.h"

#include <algorithm>

#include "characters/DogController.h"
#include "level/GameManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/World.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dog {

// The controller of the dog the player controls now, so a meal after the
// reward-dog switch locks the dog that is eating.
AnimalController* ShowEatButton::ChosenController() {
    GameManager* gm = GameManager::instance.get();
    ActivePlayer* dog = gm ? gm->Dog(gm->activedogno) : nullptr;
    SceneObject* player = dog ? dog->Player.get() : nullptr;
    // The cached controller is replaced only when a new one is found, so an earlier one is still
    // returned when this lookup fails.
    if (player)
        if (auto* c = player->GetComponent<AnimalController>()) animalController = c;
    return animalController.get();
}

void ShowEatButton::OnFirstRun() {
    ChosenController();
}

// One offer per visit of the dog, not per collider: its body and its bite
// volume entering together still leave one listener on the button.
void ShowEatButton::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // Dropping dead entries before the empty test keeps leftovers from hiding a new visit;
    // dropping `other` itself avoids a double entry. If the body enters and then the bite volume,
    // the count goes 1, 2, and only the 1 makes an offer.
    std::erase_if(inside_,
                  [&](const Ref<Collider>& c) { return !c || !c->live() || c.get() == &other; });
    bool first = inside_.empty();
    inside_.emplace_back(&other);
    if (first) Offer(true);
}

void ShowEatButton::OnVolumeExit(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    std::erase_if(inside_,
                  [&](const Ref<Collider>& c) { return !c || !c->live() || c.get() == &other; });
    // The offer stands until the last collider is out: with two inside, the first exit leaves one
    // and changes nothing.
    if (inside_.empty()) Offer(false);
}

void ShowEatButton::OnDisable() {
    if (!inside_.empty()) Offer(false);
    inside_.clear();
}

// A dog destroyed or switched off inside leaves without an exit event.
void ShowEatButton::OnPhysicsStep() {
    // The early return makes the withdrawal below happen once, on the step where the last entry is
    // dropped.
    if (inside_.empty()) return;
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->live(); });
    if (inside_.empty()) Offer(false);
}

void ShowEatButton::Offer(bool on) {
    SceneObject* btn = EatBtn.get();
    if (!btn) {
        ContentError("button", fmt::format("ShowEatButton on '{}' has no EatBtn; the dog cannot "
                                           "eat here",
                                           object().Path()));
        return;
    }
    btn->SetActive(on);
    auto* button = btn->GetComponent<Button>();
    if (!button) {
        ContentError("click", fmt::format("ShowEatButton on '{}': EatBtn '{}' has no Button",
                                          object().Path(), btn->Path()));
        return;
    }
    if (!on) {
        button->RemoveAllListeners();
        return;
    }
    // The listener holds a Ref and checks it at the click, as the button may outlive this
    // component.
    Ref<ShowEatButton> self(this);
    button->AddListener([self] {
        if (ShowEatButton* s = self.get()) s->LockPlayerInput();
    });
}

void ShowEatButton::LockPlayerInput() {
    world().console().Log("Called");
    AnimalController* c = ChosenController();
    if (!c) {
        world().console().Log("Null");
        return;
    }
    if (eaten_) return;  // one meal, one goal
    // Set only after a controller was found, so a tap that fails above does not use up the meal.
    eaten_ = true;
    c->LockForwardMovement = true;
    c->LockHorizontalMovement = true;
    c->LockMovement = true;
    c->SetEnabled(false);
    c->SetEnabled(true);
    // Repeated so that the lock holds even if the off-and-on cycle changes it.
    c->LockMovement = true;
    if (DogController* dc = DogController::instance.get()) dc->Allow = false;
    if (SceneObject* at = PlayerPos.get()) {
        Transform& dog = c->transform();
        dog.SetPosition(at->transform().position());
        dog.SetRotation(at->transform().rotation());
        world().System<PhysicsWorld>().SyncTransforms();
    }
    StartSequence(HideObject());
}

// "Wait 0 seconds": the goal counts on the next frame.
Sequence ShowEatButton::HideObject() {
    co_await NextFrame();
    if (GameManager* gm = GameManager::instance.get())
        gm->CheckSuccess();
    else
        world().console().Logf(
            "ShowEatButton on '{}': no GameManager in the scene; the meal is not counted",
            object().Path());
}

// Undoes the three locks on the cached controller; `eaten_` and DogController's `Allow` keep their
// values.
void ShowEatButton::UnLockPlayerInput() {
    if (AnimalController* c = animalController.get()) {
        c->LockForwardMovement = false;
        c->LockHorizontalMovement = false;
        c->LockMovement = false;
    }
}

void ShowEatButton::Describe(TypeBuilder<ShowEatButton>& t) {
    t.Field("EatBtn", &ShowEatButton::EatBtn)
        .Field("PlayerPos", &ShowEatButton::PlayerPos)
        .Op("LockPlayerInput", &ShowEatButton::LockPlayerInput)
        .Op("UnLockPlayerInput", &ShowEatButton::UnLockPlayerInput);
}

}  // namespace dog
