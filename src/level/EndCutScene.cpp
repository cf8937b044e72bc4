#include "level/EndCutScene.h"

#include "activities/GenericTargetMovement.h"
#include "platform/engine/World.h"

namespace dog {

void EndCutScene::EnableDogMovement() {
    if (SceneObject* dog = Dog.get()) {
        if (auto* mover = dog->GetComponent<GenericTargetMovement>())
            mover->SetEnabled(true);
        else
            world().console().Logf(
                "EndCutScene on '{}': '{}' has no GenericTargetMovement; the dog stays put",
                object().Path(), dog->Path());
    }
    if (AudioSource* bark = Dogbarking.get()) bark->Play();
    StartSequence(ShowPanelLater());
}

// A sequence of this component, not of the cutscene: the cutscene may end
// before the panel is due and the panel still comes on time.
Sequence EndCutScene::ShowPanelLater() {
    co_await WaitSeconds(kPanelDelay);
    if (Canvas* panel = UnlockPanel.get()) panel->SetEnabled(true);
    if (AudioSource* pop = PopupSound.get()) pop->Play();
}

void EndCutScene::Describe(TypeBuilder<EndCutScene>& t) {
    t.Field("Dog", &EndCutScene::Dog)
        .Field("UnlockPanel", &EndCutScene::UnlockPanel)
        .Field("Dogbarking", &EndCutScene::Dogbarking)
        .Field("PopupSound", &EndCutScene::PopupSound)
        .Op("EnableDogMovement", &EndCutScene::EnableDogMovement);
}

}  // namespace dog
