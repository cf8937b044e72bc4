#pragma once
// The player's menu manager: opens the quest window (game time stops, the
// cursor is freed, the window gets "ResetPage") and closes every window.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RpgMenu : public Component {
  public:
    Ref<SceneObject> questWindow;

    void OpenQuestWindow();
    void DestroyAllWindows();  // hides every window and gives time back
    static void Describe(TypeBuilder<RpgMenu>& t);
};

}  // namespace dog
