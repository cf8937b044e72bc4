#pragma once
// On the player: the health of the foe it hit last, on the screen. Show(foe)
// is called by the player's attacks; with useCanvas set the border shows, the
// bar fills with the foe's health / maximum and the label names it, until the
// foe is gone or dead.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class EnemyHealthDisplay : public Component {
  public:
    Ref<SceneObject> border;
    Ref<Image> hpBar;
    Ref<Text> enemyName;
    bool useCanvas = false;
    Ref<SceneObject> target;  // the foe shown

    void Show(SceneObject& foe);

    void OnFrame() override;
    static void Describe(TypeBuilder<EnemyHealthDisplay>& t);
};

}  // namespace dog
