/*
 * Answers a Player collider by holding its dog, opening the panel and deactivating its own object.
 * The panel and the GUIManager may both be absent; the dog is held and the trigger goes off all
 * the same.
 */
#include "level/PlayerDetectForChoice.h"

#include "level/GUIManager.h"
#include "level/LevelLinks.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"

namespace dog {

void PlayerDetectForChoice::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    links::HoldDog(links::DogOf(other));
    if (SceneObject* panel = ChoicePanel.get()) panel->SetActive(true);
    object().SetActive(false);
    if (GUIManager* gui = GUIManager::instance.get()) gui->hideGUI();
}

void PlayerDetectForChoice::Describe(TypeBuilder<PlayerDetectForChoice>& t) {
    t.Field("ChoicePanel", &PlayerDetectForChoice::ChoicePanel);
}

}  // namespace dog
