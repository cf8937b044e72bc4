#pragma once
// Draws Dear ImGui's lists (the game's UI, the inspector) with GL. Unlike
// ImGui's own backend it reads no GL state back: behind a GL thread (software
// GL's) every read waits for all the drawing queued before it. So the lists
// are uploaded before the 3D view is queued and drawn after it, with the state
// they need set rather than saved and restored.
#include <glm/glm.hpp>

struct ImDrawData;

namespace dog {

class Console;

class UiGl {
  public:
    UiGl() = default;
    ~UiGl();
    UiGl(const UiGl&) = delete;
    UiGl& operator=(const UiGl&) = delete;

    // Compiles the shader and makes the buffers; false with a console error.
    bool Init(Console& console);
    // Copies every list's vertices and indices into GL, one buffer each.
    void Upload(const ImDrawData& data);
    // Draws the lists Upload took over the bound framebuffer of `size` px,
    // each command clipped to its rectangle.
    void Draw(const ImDrawData& data, glm::ivec2 size);

  private:
    bool ready_ = false;
    unsigned program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
    int uProjection_ = -1, uTexture_ = -1;
};

}  // namespace dog
