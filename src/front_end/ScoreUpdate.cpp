/*
 * Copies the stored total score into a text label, reading the store afresh each frame, so code
 * that changes the score need not notify the label.
 */
#include "front_end/ScoreUpdate.h"

#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void ScoreUpdate::OnEnable() {
    OnFrame();
}

void ScoreUpdate::OnFrame() {
    if (Text* t = Score.get()) t->SetText(std::to_string(world().store().GetInt(keys::TotalScore)));
}

void ScoreUpdate::Describe(TypeBuilder<ScoreUpdate>& t) {
    t.Field("Score", &ScoreUpdate::Score);
}

}  // namespace dog
