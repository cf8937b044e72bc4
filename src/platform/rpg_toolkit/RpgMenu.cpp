/*
 * Showing the quest window sets the time scale to 0, which also keeps
 * ScriptedEvent::ActivateAsTrigger from starting events until DestroyAllWindows sets it to 1.
 */
#include "platform/rpg_toolkit/RpgMenu.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"

namespace dog {

void RpgMenu::OpenQuestWindow() {
    if (!questWindow) return;
    world().time().SetTimeScale(0.0f);
    auto& input = world().System<Input>();
    input.SetCursorLocked(false);
    input.SetCursorVisible(true);
    questWindow->SetActive(true);
    world().SendMessage(*questWindow, "ResetPage", {}, true);
}

void RpgMenu::DestroyAllWindows() {
    if (questWindow) questWindow->SetActive(false);
    // The scale becomes 1 whatever it was before, even when no questWindow is set.
    world().time().SetTimeScale(1.0f);
}

void RpgMenu::Describe(TypeBuilder<RpgMenu>& t) {
    t.Field("questWindow", &RpgMenu::questWindow)
        .Op("OpenQuestWindow", &RpgMenu::OpenQuestWindow)
        .Op("DestroyAllWindows", &RpgMenu::DestroyAllWindows);
}

}  // namespace dog
