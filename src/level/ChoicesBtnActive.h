#pragma once
// The choice panel's two video buttons: each time the panel opens they stop
// answering when the level's rewarded video is not ready, or when the level
// has no video choice. Nothing here makes them answer again.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiControls.h"

namespace dog {

class ChoicesBtnActive : public Component {
  public:
    Ref<Button> ChoiceAd;
    Ref<Button> ChoiceAdSecond;
    int level = 0;  // the level manager's levelid

    void OnEnable() override;
    void OnFirstRun() override;
    static void Describe(TypeBuilder<ChoicesBtnActive>& t);
};

}  // namespace dog
