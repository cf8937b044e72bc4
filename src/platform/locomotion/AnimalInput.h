#pragma once
// Feeds the AnimalController on its object from the touch controls: two axes
// and the sprint button, read every frame. Disabled, it leaves the controller
// without input, so the animal stops.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AnimalInput : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string sprintButton = "Sprint";

    void OnDisable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<AnimalInput>& t);

  private:
};

}  // namespace dog
