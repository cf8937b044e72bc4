#pragma once
// The game-over screen left where the player character fell. After `delay`
// it offers Retry and Quit Game: the canvas menu when one is set (its buttons
// bound to LoadData and QuitGame), else the immediate-mode one. Retry brings
// the player back from the settings store, at "PlayerX/Y/Z" with the stats,
// bag, quests and skills of the "Temp" keys; Quit Game goes to "Title".
// A stored value of the wrong type or out of range restores as 0 (or "")
// with one log line; a player still in the scene is left as it is.
#include <string>

#include <glm/vec3.hpp>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class GameOverC : public Component {
  public:
    float delay = 3.0f;  // s before the menu
    TemplateRef player;  // the player character to rebuild
    bool useLegacyUi = false;
    Ref<SceneObject> canVasUI;  // canvas menu

    void LoadData();
    void QuitGame();
    bool menuShown() const { return menu_; }

    void OnFirstRun() override;
    void OnGui(ImmediateGui& gui) override;
    static void Describe(TypeBuilder<GameOverC>& t);

  private:
    void ShowMenu();
    bool menu_ = false;
    glm::vec3 lastPosition_{0.0f};
    Ref<SceneObject> mainCam_;
    Ref<SceneObject> oldPlayer_;
};

}  // namespace dog
