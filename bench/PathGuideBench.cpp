// The path guide's recomputation (one Draw: two ground probes, one path
// query, the line's points) on a 200 m x 200 m town: a ground plane, a
// 10 x 10 grid of 14 m blocks (carved) on 15 cm kerbed pavements, 6 m streets.
// The guide stands at one corner; destinations are spread over the town.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/Console.h"
#include "platform/engine/Effects.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dog {
namespace {

struct Town {
    Town() : world(registry, console) {
        console.SetStderr(false);
        RegisterAll(registry);
        Block("Ground", {0, -0.05f, 0}, {200, 0.1f, 200}, false);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                glm::vec3 c(-90.0f + 20.0f * static_cast<float>(i), 0,
                            -90.0f + 20.0f * static_cast<float>(j));
                std::string n = std::to_string(i) + "_" + std::to_string(j);
                Block("Pavement" + n, c + glm::vec3(0, 0.075f, 0), {16, 0.15f, 16}, false);
                Block("Building" + n, c + glm::vec3(0, 4.15f, 0), {13, 8, 13}, true);
            }
        world.System<NavMesh>().Build();

        SceneObject& g = world.CreateObject("Guide");
        g.transform().localPosition = {-97, 1, -97};
        g.AddComponent<LineRenderer>();
        guide = &g.AddComponent<NavmeshPathDraw>();
        guide->groundLayers = LayerMask({"Ground"});
        SceneObject& d = world.CreateObject("Destination");
        guide->destination = &d;
        world.System<PhysicsWorld>().SyncTransforms();
    }

    // A walkable box with a solid collider on the ground layer (buildings are
    // carved out of the mesh and also stand in the probes' way).
    void Block(const std::string& name, glm::vec3 pos, glm::vec3 size, bool obstacle) {
        SceneObject& o = world.CreateObject(name);
        o.transform().localPosition = pos;
        o.SetLayer(LayerFromName("Ground"));
        auto& s = o.AddComponent<NavSurface>();
        s.size = size;
        s.obstacle = obstacle;
        o.AddComponent<BoxCollider>().size = size;
    }

    // Street points, 2 m above the ground.
    std::vector<glm::vec3> Destinations(int n) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-98.0f, 98.0f);
        std::vector<glm::vec3> out;
        auto& mesh = world.System<NavMesh>();
        while (static_cast<int>(out.size()) < n) {
            glm::vec3 hit;
            if (mesh.SamplePosition({u(rng), 0.2f, u(rng)}, 1.0f, hit))
                out.push_back(hit + glm::vec3(0, 2, 0));
        }
        return out;
    }

    TypeRegistry registry;
    Console console;
    World world;
    NavmeshPathDraw* guide = nullptr;
};

void BM_PathGuideDraw(benchmark::State& state) {
    Town town;
    std::vector<glm::vec3> to = town.Destinations(256);
    SceneObject* dest = town.guide->destination.get();
    LineRenderer* line = town.guide->lr.get();
    std::size_t i = 0, corners = 0, draws = 0;
    for (auto _ : state) {
        dest->transform().localPosition = to[i++ % to.size()];
        town.guide->Draw();
        benchmark::DoNotOptimize(line->positions.data());
        corners += line->positions.size();
        ++draws;
    }
    state.counters["corners"] =
        benchmark::Counter(static_cast<double>(corners) / static_cast<double>(draws));
    state.counters["polygons"] = town.world.System<NavMesh>().polygonCount();
}
BENCHMARK(BM_PathGuideDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dog
