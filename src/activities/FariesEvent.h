#pragma once
// Lets a binding on another object (an animation event or cutscene signal)
// seat the riders of the scene's Ferris wheel.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class FariesEvent : public Component {
  public:
    void callfade();  // begins the wheel's EnableMate

    static void Describe(TypeBuilder<FariesEvent>& t);
};

}  // namespace dog
