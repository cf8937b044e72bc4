/*
 * Runs the offer of the reward dog from the moment a dog enters the volume until the offer is
 * withdrawn. Entry holds that dog, opens the panel and hides the HUD; closePanel gives back
 * controls and movement, and Des switches off the trigger and the panel. Other code reaches the
 * offer through ins.
 */
#include "level/DogChangeReward.h"

#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/LevelLinks.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dog {

void DogChangeReward::OnCreate() {
    ins = this;
}

void DogChangeReward::OnDestroy() {
    if (ins.get() == this) ins = nullptr;
}

void DogChangeReward::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    links::HoldDog(links::DogOf(other));
    if (SceneObject* panel = ChoicePanel.get()) panel->SetActive(true);
    if (GUIManager* gui = GUIManager::instance.get()) gui->hideGUI();
}

void DogChangeReward::closePanel() {
    if (GUIManager* gui = GUIManager::instance.get())
        if (Canvas* controls = gui->Controls.get()) controls->SetEnabled(true);
    // The controls are already back by now, so they return even without a level manager.
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    gm->UnlockInput();
    if (ActivePlayer* reward = gm->Dog(GameManager::kRewardDog))
        if (SceneObject* p = reward->Player.get()) {
            // Dog 2 is looked up by index, as it need not be the dog that walked in.
            links::SetLockMovement(*p, false);
            links::ClearConstraints(*p);
        }
}

void DogChangeReward::Des() {
    object().SetActive(false);
    if (SceneObject* panel = ChoicePanel.get()) panel->SetActive(false);
}

void DogChangeReward::Describe(TypeBuilder<DogChangeReward>& t) {
    t.Field("ChoicePanel", &DogChangeReward::ChoicePanel)
        .Op("closePanel", &DogChangeReward::closePanel)
        .Op("Des", &DogChangeReward::Des);
}

}  // namespace dog
