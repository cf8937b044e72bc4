#pragma once
// Hooks the player's screen widgets into its toolkit pieces when it first
// runs: the stamina bar, the interaction button with its text and the aim
// icon, the struck foe's health bar. Each set of widgets goes in only when
// all of it is set and the player has the piece that drives it; the player is
// this object's root when it carries the player's combat piece.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class PlayerEtcCanvas : public Component {
  public:
    Ref<SceneObject> staminaBorder;
    Ref<Image> staminaBar;
    Ref<SceneObject> activatorButton;
    Ref<Text> activatorText;
    Ref<SceneObject> aimIcon;
    Ref<SceneObject> monHpBorder;
    Ref<Image> monHpBar;
    Ref<Text> enemyName;
    Ref<SceneObject> player;

    void OnFirstRun() override;
    static void Describe(TypeBuilder<PlayerEtcCanvas>& t);
};

}  // namespace dog
