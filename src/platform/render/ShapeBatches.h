#pragma once
// What the renderer uploads for the shapes each frame: every live MeshShape
// as one instance (its matrix, normal matrix, colour, capsule size), sorted
// by kind and by the pass that draws it. No GL here, so it is tested and
// measured without a display. The lists keep their capacity between frames.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Shape.h"

namespace dog {

// Closed opaque shapes are drawn with back faces culled; planes and mirrored
// objects from both sides; see-through ones (alpha < 1) blended, last.
enum class ShapePass { Opaque, TwoSided, Blended };

struct ShapeInstance {
    glm::mat4 model;  // the object's matrix, scaled by the size (not for capsules)
    glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
    glm::vec4 color;
    glm::vec2 capsule;  // radius, half the straight part (m); 0 = not a capsule
};

// What a pass can see: six planes (from a view-projection matrix with clip
// z in -1..1), each with the inside on its positive side.
class CullVolume {
  public:
    static CullVolume FromViewProj(const glm::mat4& viewProj);
    // False only when the sphere lies wholly outside one of the planes.
    bool Sees(glm::vec3 centre, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_{};
};

// How finely a view needs a shape drawn, from how many pixels its bounding
// radius covers: round shapes get fewer slices as they shrink on screen and
// shapes under a pixel are not drawn at all. Boxes, planes and wedges have
// one level.
class ShapeDetail {
  public:
    static constexpr int kLevels = 3;
    static constexpr int kDropped = -1;
    // Slices around a round shape at each level, finest first.
    static constexpr std::array<int, kLevels> kSlices{16, 10, 6};

    // A perspective view from `eye`, `pixelsAtOneMetre` px for a metre seen
    // 1 m away (half the viewport height over tan of half the field of view).
    static ShapeDetail Perspective(glm::vec3 eye, float pixelsAtOneMetre);
    // An orthographic view (the sun's depth map, a top-down minimap).
    static ShapeDetail Orthographic(float pixelsPerMetre);
    // Everything at the finest level, nothing dropped.
    static ShapeDetail Full() { return {}; }

    // The level for a shape at `centre` reaching `extent` m from it along its
    // longest axis, or kDropped when that is under half a pixel.
    int Level(glm::vec3 centre, float extent) const;
    // Distance from the eye, for sorting; 0 for orthographic views.
    float Depth(glm::vec3 centre) const { return perspective_ ? glm::length(centre - eye_) : 0.0f; }

  private:
    bool full_ = true, perspective_ = false;
    glm::vec3 eye_{0.0f};
    float scale_ = 0;  // px per metre, at 1 m for a perspective view
};

// Which shapes a list takes by how long they have kept still: a map of
// the still ones is kept while the few that move are drawn over a copy of it.
enum class Stillness { Any, Still, Moving };

class ShapeBatches {
  public:
    static constexpr int kKinds = 7;
    static constexpr int kPasses = 3;
    // Collects a shape has to go through unmoved (same matrix and size) to count as still.
    static constexpr int kStillFrames = 30;
    using Levels = std::array<std::vector<ShapeInstance>, ShapeDetail::kLevels>;

    // Rebuilds every list from the live shapes; shapes with alpha 0 are left
    // out. Each shape's stillness carries over from the last collect.
    void Collect(const ShapeSet* shapes);
    const std::vector<ShapeInstance>& Get(ShapeKind kind, ShapePass pass) const {
        return lists_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(pass)];
    }
    int count() const { return count_; }
    // Appends to `out` the instances of one list that `volume` sees, of the
    // objects whose layer is in `layerMask` (bit n = layer n).
    void AppendVisible(ShapeKind kind, ShapePass pass, const CullVolume& volume,
                       std::vector<ShapeInstance>& out, int layerMask = ~0) const;
    // The same split by `detail` into out[level] (appended); sub-pixel shapes
    // are left out. Opaque and two-sided shapes come nearest first, so the
    // depth test spares the pixels behind them; blended ones farthest first.
    void AppendVisible(ShapeKind kind, ShapePass pass, const CullVolume& volume,
                       const ShapeDetail& detail, Levels& out, int layerMask = ~0,
                       Stillness which = Stillness::Any);
    static bool Round(ShapeKind kind) {
        return kind == ShapeKind::Sphere || kind == ShapeKind::Capsule ||
               kind == ShapeKind::Cylinder || kind == ShapeKind::Cone;
    }

  private:
    struct Bounds {
        glm::vec3 centre;
        float radius;  // m, of a sphere holding the whole shape
        float extent;  // m, half its longest axis: how big it looks
        int layerBit;  // 1 << the object's layer
        bool still;    // unmoved for kStillFrames collects
    };
    struct Track {               // one shape between collects
        std::uint64_t pose = 0;  // hash of its instance's matrix and capsule
        int unmoved = 0;         // collects since it last changed
        std::uint32_t seen = 0;  // the collect that last found it
    };
    std::unordered_map<const MeshShape*, Track> tracks_;
    std::uint32_t collects_ = 0;
    std::array<std::array<std::vector<ShapeInstance>, kPasses>, kKinds> lists_;
    std::array<std::array<std::vector<Bounds>, kPasses>, kKinds> bounds_;  // beside lists_
    struct Pick {
        float depth;
        int level;
        std::size_t index;
    };
    std::vector<Pick> picks_;  // scratch of the split, kept for its capacity
    int count_ = 0;
};

}  // namespace dog
