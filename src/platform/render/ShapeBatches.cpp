#include "platform/render/ShapeBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"

namespace dog {
namespace {

glm::mat3 NormalMatrix(const glm::mat4& m) {
    glm::mat3 a(m);
    if (std::abs(glm::determinant(a)) < 1e-12f) return glm::mat3(1.0f);  // flat: any normal will do
    return glm::transpose(glm::inverse(a));
}

// A sphere round the unit shape under `m`: the axes' lengths added up bound
// any point of the unit cube (half of it each way), skewed or not.
float Radius(const glm::mat4& m, float half) {
    return half * (glm::length(glm::vec3(m[0])) + glm::length(glm::vec3(m[1])) +
                   glm::length(glm::vec3(m[2])));
}

// Half the longest axis of the unit shape under `m`.
float Extent(const glm::mat4& m, float half) {
    return half * std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                            glm::length(glm::vec3(m[2]))});
}

// FNV-1a over the words of an instance's matrix and capsule size.
std::uint64_t PoseHash(const ShapeInstance& in) {
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&](const float* f, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t w = 0;
            std::memcpy(&w, f + i, 4);
            h = (h ^ w) * 1099511628211ull;
        }
    };
    add(&in.model[0][0], 16);
    add(&in.capsule[0], 2);
    return h;
}

}  // namespace

CullVolume CullVolume::FromViewProj(const glm::mat4& m) {
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    CullVolume v;
    const glm::vec4 w = row(3);
    for (int i = 0; i < 3; ++i) {
        v.planes_[static_cast<std::size_t>(2 * i)] = w + row(i);
        v.planes_[static_cast<std::size_t>(2 * i + 1)] = w - row(i);
    }
    for (glm::vec4& p : v.planes_) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0) p /= len;
    }
    return v;
}

bool CullVolume::Sees(glm::vec3 c, float radius) const {
    for (const glm::vec4& p : planes_)
        if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
    return true;
}

ShapeDetail ShapeDetail::Perspective(glm::vec3 eye, float pixelsAtOneMetre) {
    ShapeDetail d;
    d.full_ = false;
    d.perspective_ = true;
    d.eye_ = eye;
    d.scale_ = pixelsAtOneMetre;
    return d;
}

ShapeDetail ShapeDetail::Orthographic(float pixelsPerMetre) {
    ShapeDetail d;
    d.full_ = false;
    d.scale_ = pixelsPerMetre;
    return d;
}

int ShapeDetail::Level(glm::vec3 centre, float extent) const {
    if (full_) return 0;
    float px = extent * scale_;
    if (perspective_) {
        const float distance = glm::length(centre - eye_);
        if (distance <= extent) return 0;  // the eye is in it or right by it
        px /= distance;
    }
    // A 16-sided outline strays from the circle by under half a pixel up to
    // a radius of about 26 px, 10 sides up to 10 px, 6 sides up to 4 px;
    // per-vertex light wants a little more than that.
    if (px >= 20.0f) return 0;
    if (px >= 6.0f) return 1;
    if (px >= 0.5f) return 2;
    return kDropped;
}

void ShapeBatches::AppendVisible(ShapeKind kind, ShapePass pass, const CullVolume& volume,
                                 const ShapeDetail& detail, Levels& out, int layerMask,
                                 Stillness which) {
    const auto k = static_cast<std::size_t>(kind), p = static_cast<std::size_t>(pass);
    const auto& list = lists_[k][p];
    const auto& bounds = bounds_[k][p];
    const bool round = Round(kind);
    picks_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Bounds& b = bounds[i];
        if (which != Stillness::Any && b.still != (which == Stillness::Still)) continue;
        if (!(b.layerBit & layerMask) || !volume.Sees(b.centre, b.radius)) continue;
        int level = detail.Level(b.centre, b.extent);
        if (level == ShapeDetail::kDropped) continue;
        // Blended shapes keep one level, so one draw keeps them in order.
        if (!round || pass == ShapePass::Blended) level = 0;
        picks_.push_back({detail.Depth(b.centre), level, i});
    }
    if (pass == ShapePass::Blended)
        std::stable_sort(picks_.begin(), picks_.end(),
                         [](const Pick& a, const Pick& b) { return a.depth > b.depth; });
    else
        std::stable_sort(picks_.begin(), picks_.end(),
                         [](const Pick& a, const Pick& b) { return a.depth < b.depth; });
    for (const Pick& pick : picks_)
        out[static_cast<std::size_t>(pick.level)].push_back(list[pick.index]);
}

void ShapeBatches::AppendVisible(ShapeKind kind, ShapePass pass, const CullVolume& volume,
                                 std::vector<ShapeInstance>& out, int layerMask) const {
    const auto k = static_cast<std::size_t>(kind), p = static_cast<std::size_t>(pass);
    const auto& list = lists_[k][p];
    const auto& bounds = bounds_[k][p];
    for (std::size_t i = 0; i < list.size(); ++i)
        if ((bounds[i].layerBit & layerMask) && volume.Sees(bounds[i].centre, bounds[i].radius))
            out.push_back(list[i]);
}

void ShapeBatches::Collect(const ShapeSet* shapes) {
    for (auto& kind : lists_)
        for (auto& pass : kind) pass.clear();
    for (auto& kind : bounds_)
        for (auto& pass : kind) pass.clear();
    count_ = 0;
    ++collects_;
    if (!shapes) {
        tracks_.clear();
        return;
    }
    for (const MeshShape* s : shapes->live()) {
        if (s->color.a <= 0.0f) continue;
        const glm::mat4 world = s->transform().localToWorld();
        const glm::vec3 size = glm::max(s->size, glm::vec3(0.0f));
        ShapeInstance in;
        float radius = 0, extent = 0;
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
                radius = Radius(world, in.capsule.x + in.capsule.y);
                extent = Extent(world, in.capsule.x + in.capsule.y);
                break;
            }
            case ShapeKind::Plane:
                in.model = glm::scale(world, {size.x, 1.0f, size.z});
                radius = Radius(glm::scale(world, {size.x, 0.0f, size.z}), 0.5f);
                extent = Extent(in.model, 0.5f);
                break;
            default:
                in.model = glm::scale(world, size);
                radius = Radius(in.model, 0.5f);
                extent = Extent(in.model, 0.5f);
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
        const auto k = static_cast<std::size_t>(s->shape), p = static_cast<std::size_t>(pass);
        lists_[k][p].push_back(in);
        const int layer = s->object().layer();
        const int bit = layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0;
        Track& t = tracks_[s];
        const std::uint64_t pose = PoseHash(in);
        // A shape met for the first time (or its slot reused) starts as moving.
        if (t.seen + 1 == collects_ && t.pose == pose)
            t.unmoved = std::min(t.unmoved + 1, kStillFrames);
        else
            t.unmoved = 0;
        t.pose = pose;
        t.seen = collects_;
        bounds_[k][p].push_back(
            {glm::vec3(world[3]), radius, extent, bit, t.unmoved >= kStillFrames});
        ++count_;
    }
    // Shapes gone since are forgotten once they make up half the table.
    if (tracks_.size() > 2 * static_cast<std::size_t>(count_) + 64)
        std::erase_if(tracks_, [&](const auto& e) { return e.second.seen != collects_; });
}

}  // namespace dog
