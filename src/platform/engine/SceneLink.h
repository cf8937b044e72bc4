#pragma once
// A button's way to another screen: Open() loads `scene`, replacing this one.
//   {"type": "SceneLink", "scene": "MainMenu"}
//   Button onClick: {"target": "Canvas", "component": "SceneLink", "op": "Open"}
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class SceneLink : public Component {
  public:
    std::string scene;

    void Open();  // an unknown scene is logged and nothing changes
    static void Describe(TypeBuilder<SceneLink>& t);
};

}  // namespace dog
