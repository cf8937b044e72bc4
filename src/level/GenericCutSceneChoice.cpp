/*
 * Switches on one entry of Choice, picked by the choice number held in ChoiceSystem, and logs when
 * that number has no entry.
 */
#include "level/GenericCutSceneChoice.h"

#include "level/ChoiceSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

void GenericCutSceneChoice::OnFirstRun() {
    ChoiceSystem* choices = ChoiceSystem::instance.get();
    // Without a ChoiceSystem the first variant, number 0, is shown.
    const int c = choices ? choices->choiceno : 0;
    if (c < 0 || c >= static_cast<int>(Choice.size())) {
        world().console().Logf("GenericCutSceneChoice on '{}' has no variant for choice {}",
                               object().Path(), c);
        return;
    }
    if (SceneObject* o = Choice[c].get()) o->SetActive(true);
}

void GenericCutSceneChoice::Describe(TypeBuilder<GenericCutSceneChoice>& t) {
    t.Field("Choice", &GenericCutSceneChoice::Choice);
}

}  // namespace dog
