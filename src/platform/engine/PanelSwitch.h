#pragma once
// Opens and closes a panel from buttons (a pop-up, a side window).
//
//   {"type": "PanelSwitch", "target": {"ref": "RatePopup"}}
//   Button onClick: {"target": "Menu", "component": "PanelSwitch", "op": "Open"}
#include "platform/engine/TypeRegistry.h"

namespace dog {

class PanelSwitch : public Component {
  public:
    Ref<SceneObject> target;  // the panel

    void Open();
    void Close();
    void Toggle();

    static void Describe(TypeBuilder<PanelSwitch>& t);
};

}  // namespace dog
