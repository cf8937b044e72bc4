#pragma once
// The player's stamina and its screen bar: with useCanvas and a bar set, the
// bar shows stamina / maxStamina and its border shows while stamina is short
// of full. Running spends stamina at drainRate a second, which comes back at
// regainRate while not running.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class StaminaGauge : public Component {
  public:
    Ref<SceneObject> staminaBorder;
    Ref<Image> staminaBar;
    bool useCanvas = false;
    float stamina = 100.0f, maxStamina = 100.0f;
    float drainRate = 20.0f, regainRate = 10.0f;  // per second
    std::string runButton = "Run";                // input button that spends it

    void OnFrame() override;
    static void Describe(TypeBuilder<StaminaGauge>& t);
};

}  // namespace dog
