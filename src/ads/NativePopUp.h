#pragma once
// NativePopUp: the references of a pop-up that carries an ad offer (its
// congratulations panel and its watch-video button). It has no behaviour of its
// own; the panel's screen drives both.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class NativePopUp : public Component {
  public:
    Ref<SceneObject> congratsPanel;     // the congratulations panel
    Ref<SceneObject> watchVideoButton;  // the watch-video button

    static void Describe(TypeBuilder<NativePopUp>& t);
};

}  // namespace dog
