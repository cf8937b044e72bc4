#include "level/LevelSuccess.h"

#include "level/GameManager.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void LevelSuccess::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (GameManager* gm = GameManager::instance.get())
        gm->CheckSuccess();
    else
        world().console().Logf(
            "LevelSuccess on '{}': no GameManager in the scene; the goal is not counted",
            object().Path());
}

}  // namespace dog
