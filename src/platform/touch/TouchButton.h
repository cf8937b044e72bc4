#pragma once
// An on-screen button of the touch controls: holds `button` while its object
// is pressed. Needs a PointerEvents on the same object (the UI routes presses
// to it); Press and Release also serve bindings and scripts.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiControls.h"

namespace dog {

class PointerEvents;

class TouchButton : public Component {
  public:
    std::string button = "Fire1";  // the touch-controls button it holds

    void Press();
    void Release();
    bool held() const { return held_; }

    void OnEnable() override;
    void OnDisable() override;  // lets go of a held button
    static void Describe(TypeBuilder<TouchButton>& t);

  private:
    PointerSubscription pointer_;
    bool held_ = false;
};

}  // namespace dog
