#include "platform/render/ShapeBatches.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"

namespace dog {
namespace {

glm::mat3 NormalMatrix(const glm::mat4& m) {
    glm::mat3 a(m);
    if (std::abs(glm::determinant(a)) < 1e-12f) return glm::mat3(1.0f);  // flat: any normal will do
    return glm::transpose(glm::inverse(a));
}

}  // namespace

void ShapeBatches::Collect(const ShapeSet* shapes) {
    for (auto& kind : lists_)
        for (auto& pass : kind) pass.clear();
    count_ = 0;
    if (!shapes) return;
    for (const MeshShape* s : shapes->live()) {
        if (s->color.a <= 0.0f) continue;
        const glm::mat4 world = s->transform().localToWorld();
        const glm::vec3 size = glm::max(s->size, glm::vec3(0.0f));
        ShapeInstance in;
        in.color = s->color;
        in.capsule = glm::vec2(0.0f);
        switch (s->shape) {
            case ShapeKind::Capsule: {
                // The halves of a sphere of the radius slide apart in the shader, so
                // the ends stay round whatever the height.
                float r = 0.5f * size.x;
                if (r <= 0.0f) continue;
                in.model = world;
                in.capsule = {r, 0.5f * std::max(size.y, size.x) - r};
                break;
            }
            case ShapeKind::Plane:
                in.model = glm::scale(world, {size.x, 1.0f, size.z});
                break;
            default:
                in.model = glm::scale(world, size);
                break;
        }
        const glm::mat3 n = NormalMatrix(in.model);
        in.normal0 = n[0];
        in.normal1 = n[1];
        in.normal2 = n[2];
        ShapePass pass = ShapePass::Opaque;
        if (s->color.a < 1.0f)
            pass = ShapePass::Blended;
        else if (s->shape == ShapeKind::Plane || glm::determinant(glm::mat3(in.model)) < 0.0f)
            pass = ShapePass::TwoSided;
        lists_[static_cast<std::size_t>(s->shape)][static_cast<std::size_t>(pass)].push_back(in);
        ++count_;
    }
}

}  // namespace dog
