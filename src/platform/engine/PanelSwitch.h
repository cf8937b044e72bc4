#pragma once
// Opens and closes a panel from buttons (a pop-up, a side window). With
// `hiddenOnceStored` it also stays closed for good once the store holds a
// non-zero int under that key (a question the player has answered).
//
//   {"type": "PanelSwitch", "target": {"ref": "RatePopup"}}
//   Button onClick: {"target": "Menu", "component": "PanelSwitch", "op": "Open"}
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class PanelSwitch : public Component {
  public:
    Ref<SceneObject> target;       // the panel
    std::string hiddenOnceStored;  // store key; "" = always as the scene has it

    void OnCreate() override;  // closes the panel when its key says it was answered
    void Open();
    void Close();
    void Toggle();

    static void Describe(TypeBuilder<PanelSwitch>& t);
};

}  // namespace dog
