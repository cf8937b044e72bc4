#pragma once
// The left mouse button as finger 0, so what a phone reports as a touch the
// window reports too: a press begins it, dragging moves it, the release ends
// it. Fed from mouse events; Frame() gives the touch list for the next step
// when anything changed (Input continues a touch that did not change as
// stationary by itself).
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Input.h"

namespace dog {

class MouseTouch {
  public:
    void Down(glm::vec2 px);
    void Move(glm::vec2 px);
    void Up(glm::vec2 px);
    void Cancel();  // focus lost: the touch is cancelled

    // The next frame's touches, or nothing when the touch has not changed.
    // A press and release between two frames still shows as began, then ended.
    std::optional<std::vector<Touch>> Frame();

  private:
    bool held_ = false, began_ = false, ended_ = false, cancelled_ = false;
    glm::vec2 at_{0.0f}, reported_{0.0f};
};

}  // namespace dog
