#pragma once
// A visible shape on a scene object: what the window draws for dogs, people,
// cars and props, built in the scene files from a few primitives. Only the
// data lives here, so scenes load and validate without a window; the window
// draws every live shape each frame from world.System<ShapeSet>().
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Cone, Wedge };

// The shape is centred on its object and scaled by the object's transform too.
// size, in metres, per kind:
//   Box       full extents x, y, z
//   Sphere    diameters x, y, z (unequal ones make an ellipsoid)
//   Capsule   x = diameter, y = total height (at least the diameter), along local y
//   Cylinder  x = diameter along x, y = height, z = diameter along z
//   Plane     x by z, facing local +y (y is not used)
//   Cone      base diameters x and z at the bottom, y = height to the tip
//   Wedge     a roof-shaped prism: base x by z at the bottom, ridge along x
//             at height y above the middle of the base
class MeshShape : public Component {
  public:
    ShapeKind shape = ShapeKind::Box;
    glm::vec3 size{1.0f};                     // m, see above
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  // RGBA 0..1; alpha below 1 blends

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<MeshShape>& t);

  private:
    friend class ShapeSet;
    std::size_t slot_ = 0;  // index in ShapeSet::live_ while live
};

// Every live MeshShape of the world, kept compact for the draw loop:
// `world.System<ShapeSet>().live()`. Entries are only valid between steps
// (shapes join when enabled and leave when disabled or destroyed).
class ShapeSet : public WorldSystem {
  public:
    explicit ShapeSet(World&) {}
    const std::vector<MeshShape*>& live() const { return live_; }

  private:
    friend class MeshShape;
    void Add(MeshShape& s);
    void Remove(MeshShape& s);
    std::vector<MeshShape*> live_;
};

// ShapeKind and MeshShape.
void RegisterShapes(TypeRegistry& reg);

}  // namespace dog
