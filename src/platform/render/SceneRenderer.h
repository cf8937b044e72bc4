#pragma once
// The 3D view: every live MeshShape through the main camera with one
// directional light and ambient, the LineRenderers as ribbons and the
// particles as round sprites. Needs a current OpenGL 3.3 core context.
//
// Each frame walks compact arrays: shapes come from ShapeSet through
// ShapeBatches, one instanced draw per shape kind and pass; the instance and
// sprite buffers only grow.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ShapeBatches.h"

namespace dog {

class World;
class Camera;
class Console;

// The scenes are left-handed (+z forward, +y up, +x right), so is the view.
struct CameraView {
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 eye{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};
// The camera's view on a viewport of `aspect` (width / height).
CameraView ViewOf(const Camera& camera, float aspect);

struct SceneStats {
    int shapes = 0;  // drawn this frame
    int drawCalls = 0;
    int particles = 0;
    int lineSegments = 0;
    bool camera = false;  // a main camera was live
};

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with a console error.
    bool Init(Console& console);
    // Clears the framebuffer (`size` px) to the main camera's colour and draws
    // its view; with no live camera only clears.
    void Draw(World& world, glm::ivec2 size);
    const SceneStats& stats() const { return stats_; }

  private:
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;  // x < 0: solid (lines), else a round sprite
        glm::vec4 color;
    };
    struct Mesh {
        unsigned vao = 0, vertices = 0, indices = 0, instances = 0;
        int indexCount = 0;
        std::size_t capacity = 0;  // bytes of the instance buffer
    };

    void DrawShapes(ShapePass pass);
    void BuildSprites(World& world, const CameraView& v);
    void DrawSprites(std::size_t first, std::size_t count);

    bool ready_ = false;
    unsigned shapeProgram_ = 0, spriteProgram_ = 0;
    int uShapeViewProj_ = -1, uLightDir_ = -1, uEye_ = -1, uFog_ = -1, uSpriteViewProj_ = -1;
    std::array<Mesh, ShapeBatches::kKinds> meshes_{};
    ShapeBatches batches_;
    unsigned spriteVao_ = 0, spriteBuffer_ = 0;
    std::size_t spriteCapacity_ = 0;
    std::vector<SpriteVertex> sprites_;
    std::size_t lineVertices_ = 0;  // sprites_ starts with the lines
    SceneStats stats_;
};

}  // namespace dog
