#include "platform/engine/Shape.h"

namespace dog {

void MeshShape::OnEnable() {
    world().System<ShapeSet>().Add(*this);
}

void MeshShape::OnDisable() {
    world().System<ShapeSet>().Remove(*this);
}

void MeshShape::Describe(TypeBuilder<MeshShape>& t) {
    t.Field("shape", &MeshShape::shape)
        .Field("size", &MeshShape::size)
        .Field("color", &MeshShape::color);
}

// The world turns a shape live and back (OnEnable/OnDisable) in matched
// pairs, so each shape is in the list exactly while it is live; removal
// swaps the last entry into the hole to keep the list compact.
void ShapeSet::Add(MeshShape& s) {
    s.slot_ = live_.size();
    live_.push_back(&s);
}

void ShapeSet::Remove(MeshShape& s) {
    if (s.slot_ >= live_.size() || live_[s.slot_] != &s) return;
    MeshShape* last = live_.back();
    live_[s.slot_] = last;
    last->slot_ = s.slot_;
    live_.pop_back();
}

void RegisterShapes(TypeRegistry& reg) {
    reg.Enum<ShapeKind>("ShapeKind", {{"Box", ShapeKind::Box},
                                      {"Sphere", ShapeKind::Sphere},
                                      {"Capsule", ShapeKind::Capsule},
                                      {"Cylinder", ShapeKind::Cylinder},
                                      {"Plane", ShapeKind::Plane},
                                      {"Cone", ShapeKind::Cone},
                                      {"Wedge", ShapeKind::Wedge}});
    reg.Register<MeshShape>("MeshShape");
}

}  // namespace dog
