/*
 * Binds each field name to its LevelData member for the type registry. The string and the member
 * pointer are separate, so renaming the C++ member leaves the registered name as it was.
 */
#include "level/LevelData.h"

namespace dog {

void LevelData::Describe(TypeBuilder<LevelData>& t) {
    using L = LevelData;
    t.Field("LevelObject", &L::LevelObject)
        .Field("LevelStartCutScene", &L::LevelStartCutScene)
        .Field("PlayerPos", &L::PlayerPos)
        .Field("TriggerPath", &L::TriggerPath)
        .Field("ChoiceTrigger", &L::ChoiceTrigger)
        .Field("target", &L::target)
        .Field("instruction", &L::instruction)
        .Field("TotalChoice", &L::TotalChoice)
        .Field("cutSceneTime", &L::cutSceneTime)
        .Field("SuccessCutScene", &L::SuccessCutScene)
        .Field("ChoiceObjects", &L::ChoiceObjects);
}

}  // namespace dog
