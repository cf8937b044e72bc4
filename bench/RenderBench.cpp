// The CPU side of drawing a frame of shapes: gathering the live MeshShapes
// into per-kind instance lists (what the GPU then draws in a few calls).
// Aim: well under 1 ms for 2000 shapes, so 60 fps is the GPU's to keep.
#if DOG_HAS_RENDER
#include <benchmark/benchmark.h>

#include "platform/engine/Console.h"
#include "platform/engine/Shape.h"
#include "platform/engine/World.h"
#include "platform/render/ShapeBatches.h"

namespace dog {
namespace {

void BM_CollectShapes(benchmark::State& state) {
    TypeRegistry reg;
    RegisterShapes(reg);
    Console console;
    console.SetStderr(false);
    World world(reg, console);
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

}  // namespace
}  // namespace dog
#endif
