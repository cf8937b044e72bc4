#pragma once
// What the renderer uploads for the shapes each frame: every live MeshShape
// as one instance (its matrix, normal matrix, colour, capsule size), sorted
// by kind and by the pass that draws it. No GL here, so it is tested and
// measured without a display. The lists keep their capacity between frames.
#include <array>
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

class ShapeBatches {
  public:
    static constexpr int kKinds = 7;
    static constexpr int kPasses = 3;

    // Rebuilds every list from the live shapes; shapes with alpha 0 are left out.
    void Collect(const ShapeSet* shapes);
    const std::vector<ShapeInstance>& Get(ShapeKind kind, ShapePass pass) const {
        return lists_[static_cast<std::size_t>(kind)][static_cast<std::size_t>(pass)];
    }
    int count() const { return count_; }
    // Appends to `out` the instances of one list that `volume` sees, of the
    // objects whose layer is in `layerMask` (bit n = layer n).
    void AppendVisible(ShapeKind kind, ShapePass pass, const CullVolume& volume,
                       std::vector<ShapeInstance>& out, int layerMask = ~0) const;

  private:
    struct Bounds {
        glm::vec3 centre;
        float radius;  // m, of a sphere holding the whole shape
        int layerBit;  // 1 << the object's layer
    };
    std::array<std::array<std::vector<ShapeInstance>, kPasses>, kKinds> lists_;
    std::array<std::array<std::vector<Bounds>, kPasses>, kKinds> bounds_;  // beside lists_
    int count_ = 0;
};

}  // namespace dog
