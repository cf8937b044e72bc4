#pragma once
// The 3D view: every live MeshShape through the main camera under a sun
// that casts shadows (one depth map fitted around what the camera looks at),
// hemisphere ambient, distance fog and a sky gradient; the LineRenderers as
// ribbons and the particles as round sprites. Needs a current OpenGL 3.3
// core context.
//
// Each frame walks compact arrays: shapes come from ShapeSet through
// ShapeBatches, one instanced draw per shape kind and pass (so a frame costs
// a few draws whatever the number of models); the instance and sprite
// buffers only grow.
#include <array>
#include <cstdint>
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

// True when the current context draws on the CPU: Mesa's llvmpipe and
// softpipe, SwiftShader, Apple's and Microsoft's fallbacks.
bool SoftwareRenderer();

struct SceneStats {
    int shapes = 0;     // drawn this frame
    int drawCalls = 0;  // every pass, the shadow map's included
    int triangles = 0;  // submitted by those draws
    int particles = 0;
    int lineSegments = 0;
    bool camera = false;        // a main camera was live
    bool stillShadows = false;  // the still casters' depth map was drawn again
};

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; false with a console error.
    // `samples` > 1 multisamples the 3D view (as far as the driver goes); < 0
    // chooses: 4 on a GPU, none but an edge-smoothing pass on software GL.
    // A `renderScale` under 1 draws the 3D view that much smaller (each way)
    // and stretches it to the window in the smoothing pass; the UI keeps
    // the window's pixels.
    bool Init(Console& console, int samples = 0, float renderScale = 1.0f);
    // The frame's work that needs no GL: takes in the live shapes, and the
    // main view's lines and particles, as the world stands. Made before the
    // last frame is shown, it runs while GL still draws that one.
    void Prepare(World& world, glm::ivec2 size);
    // Clears the window's framebuffer (`size` px) to the main camera's colour
    // and draws its view, multisampled in a framebuffer of its own and then
    // resolved into the window's; with no live camera only clears. Prepares
    // first unless Prepare came since the last Draw.
    void Draw(World& world, glm::ivec2 size);
    // Of the last frame drawn.
    const SceneStats& stats() const { return shown_; }

  private:
    struct SpriteVertex {
        glm::vec3 position;
        glm::vec2 uv;  // x < 0: solid (lines), else a round sprite
        glm::vec4 color;
    };
    static constexpr int kLevels = ShapeDetail::kLevels;
    struct Level {  // one level of detail of a kind's unit mesh
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
    };
    using Slices = std::array<std::array<std::size_t, kLevels>, ShapeBatches::kPasses + 4>;
    struct Mesh {
        std::array<Level, kLevels> levels{};  // only the first for shapes without slices
        unsigned instances = 0;
        std::size_t capacity = 0;           // bytes of the instance buffer
        std::vector<ShapeInstance> staged;  // this view's instances, slice after slice
        // Each slice's first instance and count by level: the passes, then the
        // still casters (closed, mirrored) and the moving ones.
        Slices first{}, count{};
    };

    // The shadow pass's slices: closed shapes, drawn from their sunny side
    // only, each followed by the mirrored ones (inside out), drawn from both;
    // the casters that have kept still first, then those that move.
    static constexpr std::size_t kCasters = ShapeBatches::kPasses;
    static constexpr std::size_t kStillCasters = kCasters;
    static constexpr std::size_t kMovingCasters = kCasters + 2;
    struct CasterHashes {  // of the casters uploaded, to tell when they moved
        std::uint64_t still = 0, moving = 0;
    };
    void DrawPrepared(World& world, glm::ivec2 size);  // Draw once prepared
    // One camera's view into `rect` (GL pixels: x, y from the bottom left, w,
    // h); an inset (scissored to its rectangle) leaves out lines and particles.
    // The main view clears to `clearTo` (its framebuffer, whole); an inset
    // (nullptr) is cleared by the caller.
    void DrawView(const Camera& camera, glm::ivec4 rect, const glm::vec4* clearTo);
    void ClearTo(glm::vec4 colour);  // colour and depth of the bound framebuffer
    // Sorts the shapes a view and the sun see into each mesh's staged slices.
    CasterHashes StageInstances(const CullVolume& view, const ShapeDetail& viewDetail,
                                const CullVolume* sun, const ShapeDetail& sunDetail, int layerMask);
    void UploadStaged();
    // A camera's view on `size` px with its shapes staged: the part of
    // drawing it that needs no GL.
    struct StagedView {
        CameraView v;
        glm::mat4 viewProj{1.0f}, sunViewProj{1.0f};
        bool shadows = false;
        CasterHashes casters;
    };
    StagedView StageView(const Camera& camera, glm::ivec2 size);
    // The 3D view's size for a window of `window` px.
    glm::ivec2 ViewSize(glm::ivec2 window) const;
    void BindInstances(const Mesh& m, int level, std::size_t first);
    void DrawShapes(std::size_t slice);  // a pass (ShapePass as a number) or a casters slice
    struct ShadowMap {                   // a depth map from the sun
        unsigned fbo = 0, texture = 0;
        glm::mat4 lightViewProj{1.0f};
        CasterHashes hashes;  // of the casters it holds, once `kept`
        bool kept = false;
    };
    // Brings a sun's depth map up to date with the casters uploaded.
    void UpdateShadowMap(ShadowMap& map, const glm::mat4& lightViewProj,
                         const CasterHashes& casters);
    // Draws one caster slice and its mirrored one into the depth map of `fbo`.
    void DrawDepth(unsigned fbo, const glm::mat4& lightViewProj, std::size_t slice, bool clear);
    void DrawSky(const CameraView& v, const glm::mat4& viewProj, glm::vec3 horizon,
                 glm::vec3 zenith, glm::vec3 toSun);
    void BuildSprites(World& world, const CameraView& v);
    void DrawSprites(std::size_t first, std::size_t count);
    // The framebuffer the 3D view of `size` px is drawn into, made or resized
    // as needed: the multisampled one, the edge-smoothing one, or 0 (the window's).
    unsigned ViewTarget(glm::ivec2 size);
    unsigned EdgeTarget(glm::ivec2 size);

    bool ready_ = false;
    Console* console_ = nullptr;
    int samples_ = 0;  // of the 3D view; 0 = drawn straight into the window
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    glm::ivec2 msaaSize_{0};
    bool smoothEdges_ = false;  // drawn into edgeFbo_, then smoothed into the window
    bool flushKinds_ = false;   // hand each kind's opaque shapes to GL as drawn
    unsigned edgeFbo_ = 0, edgeColor_ = 0, edgeDepth_ = 0, edgeProgram_ = 0;
    int uEdgeColor_ = -1, uEdgeScale_ = -1;
    float renderScale_ = 1.0f;
    glm::ivec2 edgeSize_{0};
    unsigned target_ = 0;  // the framebuffer this frame's view is drawn into
    // The shapes' programs: fog per vertex, and per pixel for planes.
    struct ShapeProgram {
        unsigned id = 0;
        int viewProj = -1, light = -1, lightDir = -1, eye = -1, sky = -1, ground = -1, sun = -1;
        int shadowMap = -1, shadows = -1, faceEye = -1, fog = -1;
    };
    static constexpr std::size_t kPlaneProgram = 1;
    std::array<ShapeProgram, 2> shapePrograms_{};
    unsigned spriteProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0;
    int uSpriteViewProj_ = -1, uShadowLight_ = -1;
    int uSkyInv_ = -1, uSkyEye_ = -1, uHorizon_ = -1, uZenith_ = -1, uSkySun_ = -1, uSkyGrid_ = -1;
    unsigned skyVao_ = 0;
    std::array<ShadowMap, 2> shadows_{};
    std::size_t shadowDrawn_ = 0;  // the one the main view draws next
    // The still casters alone, copied into a map under the moving ones.
    unsigned stillFbo_ = 0, stillTexture_ = 0;
    std::uint64_t stillHash_ = 0;  // of the casters it holds, once stillKept_
    bool stillKept_ = false;
    std::array<Mesh, ShapeBatches::kKinds> meshes_{};
    ShapeBatches batches_;
    ShapeBatches::Levels levels_;  // one pass split by level, before staging
    unsigned spriteVao_ = 0, spriteBuffer_ = 0;
    std::size_t spriteCapacity_ = 0;
    std::vector<SpriteVertex> sprites_;
    std::size_t lineVertices_ = 0;       // sprites_ starts with the lines
    bool prepared_ = false;              // Prepare came since the last Draw
    StagedView staged_;                  // the last view staged
    const Camera* stagedFor_ = nullptr;  // the main camera staged_ holds, staged by Prepare
    SceneStats stats_;                   // of the frame being drawn
    SceneStats shown_;                   // of the last one drawn
};

}  // namespace dog
