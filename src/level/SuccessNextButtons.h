#pragma once
// On the success panel: leaves only the Next button that fits the mode. The
// career Next writes career progress, so it must not be offered in free roam
// or a race (nor a career level entered from the town, whose Next goes back
// to the town); the other Next does nothing in career. It only ever hides:
// the HUD's own hiding of the race Next after the second race stands.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SuccessNextButtons : public Component {
  public:
    Ref<SceneObject> careerNext;  // bound to GUIManager.NextLevelSuccess
    Ref<SceneObject> modeNext;    // bound to GUIManager.NxtbtnsuccessFreeRoam

    void OnEnable() override;

    static void Describe(TypeBuilder<SuccessNextButtons>& t);
};

}  // namespace dog
