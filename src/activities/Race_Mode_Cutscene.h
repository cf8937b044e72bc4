#pragma once
// The race's opening fly-by: 8.2 game seconds after it first runs it hides its
// own object and opens the start panel (the HUD's start instruction).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Race_Mode_Cutscene : public Component {
  public:
    static constexpr double kSeconds = 8.2;  // length of the opening

    Ref<SceneObject> panelinst;  // the start panel; confirmed through GUIManager.StartOk

    void OnFirstRun() override;

    static void Describe(TypeBuilder<Race_Mode_Cutscene>& t);

  private:
    Sequence waittoraceplay();
};

}  // namespace dog
