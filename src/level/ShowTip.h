#pragma once
// An on-screen tip image near the bottom-right corner; the "h" key toggles it.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiRect.h"

namespace dog {

class ShowTip : public Component {
  public:
    std::string tip;  // sprite drawn
    bool show = true;

    void OnFrame() override;
    void OnGui(ImmediateGui& gui) override;

    // 320 x 282 px, its left edge 315 px from the right (it runs 5 px off the
    // screen) and its top 435 px above the bottom.
    static Rect Placement(glm::vec2 screen) {
        return {screen.x - 315.0f, screen.y - 435.0f, 320.0f, 282.0f};
    }

    static void Describe(TypeBuilder<ShowTip>& t);
};

}  // namespace dog
