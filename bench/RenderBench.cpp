// The CPU side of drawing a frame of shapes: gathering the live MeshShapes
// into per-kind instance lists (what the GPU then draws in a few calls), and
// splitting what a camera sees by level of detail.
// Aim: well under 1 ms for 2000 shapes, so 60 fps is the GPU's to keep.
#if DOG_HAS_RENDER
#include <benchmark/benchmark.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/Shape.h"
#include "platform/engine/World.h"
#include "platform/render/ShapeBatches.h"

namespace dog {
namespace {

// An empty world that knows the shape components.
struct ShapeWorld {
    TypeRegistry reg;
    Console console;
    World world{reg, console};
    ShapeWorld() {
        RegisterShapes(reg);
        console.SetStderr(false);
    }
};

void BM_CollectShapes(benchmark::State& state) {
    ShapeWorld w;
    World& world = w.world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Dogs and props are small trees: a parent with a few shaped children.
        SceneObject& parent = world.CreateObject("Prop");
        parent.transform().localPosition = {float(i % 50), 0, float(i / 50)};
        SceneObject& o = world.CreateObject("Part", &parent);
        auto& s = o.AddComponent<MeshShape>();
        s.shape = static_cast<ShapeKind>(i % 5);
        s.size = {0.5f, 1.2f, 0.5f};
    }
    ShapeBatches batches;
    for (auto _ : state) {
        batches.Collect(world.FindSystem<ShapeSet>());
        benchmark::DoNotOptimize(batches.count());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CollectShapes)->Arg(200)->Arg(2000);

// What the 3D view does with the lists each frame: keeps what the camera
// sees, picks each round shape's slices by its size on screen, drops the
// specks and sorts nearest first. The shapes stand on a 100 m square seen
// from one corner, as a street is.
void BM_SplitByDetail(benchmark::State& state) {
    ShapeWorld w;
    World& world = w.world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world.CreateObject("Part");
        o.transform().localPosition = {float(i % 45) * 2.2f, 0.5f, float(i / 45) * 2.2f};
        auto& s = o.AddComponent<MeshShape>();
        s.shape = i % 2 ? ShapeKind::Sphere : ShapeKind::Box;
        s.size = {0.4f, 0.4f, 0.4f};
    }
    ShapeBatches batches;
    batches.Collect(world.FindSystem<ShapeSet>());
    const glm::vec3 eye(-2.0f, 1.7f, -2.0f);
    const glm::mat4 viewProj =
        glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 300.0f) *
        glm::lookAtLH(eye, glm::vec3(50, 0, 50), glm::vec3(0, 1, 0));
    const CullVolume volume = CullVolume::FromViewProj(viewProj);
    const ShapeDetail detail =
        ShapeDetail::Perspective(eye, 360.0f / std::tan(glm::radians(30.0f)));
    ShapeBatches::Levels levels;
    for (auto _ : state) {
        for (auto& l : levels) l.clear();
        for (ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere})
            batches.AppendVisible(kind, ShapePass::Opaque, volume, detail, levels);
        benchmark::DoNotOptimize(levels[0].size() + levels[1].size() + levels[2].size());
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["coarse"] = static_cast<double>(levels[1].size() + levels[2].size());
    state.counters["kept"] =
        static_cast<double>(levels[0].size() + levels[1].size() + levels[2].size());
}
BENCHMARK(BM_SplitByDetail)->Arg(2000);

}  // namespace
}  // namespace dog
#endif
