// Navigation on a 200 m x 200 m town: mesh build, path queries, a crowd of 200.
// The town: a ground plane, a 10 x 10 grid of 14 m blocks (buildings, carved)
// standing on 15 cm kerbed pavements (walkable steps), 6 m streets between.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/navigation/Navigation.h"

namespace dog {
namespace {

// Builds a synthetic town of box surfaces and times mesh building, path queries and a walking
// crowd on it. The constructor just creates the surfaces; a benchmark must call Build on the mesh
// before it samples points, asks for paths or sends agents out. Points supplies starts and goals
// from a given seed, so a run can be repeated with the same routes. Each benchmark makes its own
// Town, and no state passes between them.
struct Town {
    Town() : world(registry, console) {
        console.SetStderr(false);
        RegisterNavigation(registry);
        Surface("Ground", {0, -0.05f, 0}, {200, 0.1f, 200}, false);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j) {
                // Centres run from -90 to 90 in steps of 20 m, so the 16 m pavements leave 4 m of
                // bare ground between neighbours.
                glm::vec3 c(-90.0f + 20.0f * static_cast<float>(i), 0,
                            -90.0f + 20.0f * static_cast<float>(j));
                std::string n = std::to_string(i) + "_" + std::to_string(j);
                Surface("Pavement" + n, c + glm::vec3(0, 0.075f, 0), {16, 0.15f, 16}, false);
                // Centre 4.15 with height 8 spans 0.15 to 8.15, so the building rests on top of
                // its pavement.
                Surface("Building" + n, c + glm::vec3(0, 4.15f, 0), {13, 8, 13}, true);
            }
    }

    void Surface(const std::string& name, glm::vec3 pos, glm::vec3 size, bool obstacle) {
        SceneObject& o = world.CreateObject(name);
        o.transform().localPosition = pos;
        auto& s = o.AddComponent<NavSurface>();
        s.size = size;
        s.obstacle = obstacle;
    }

    // Points on the mesh, spread over the whole town.
    std::vector<glm::vec3> Points(int n, unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-98.0f, 98.0f);
        std::vector<glm::vec3> out;
        auto& mesh = world.System<NavMesh>();
        // Misses are redrawn until n points are found, so the mesh must already be built. Sampling
        // at 0.2 m with a 1 m reach covers both ground (0) and pavement (0.15), while points deep
        // inside a building are rejected.
        while (static_cast<int>(out.size()) < n) {
            glm::vec3 hit;
            if (mesh.SamplePosition({u(rng), 0.2f, u(rng)}, 1.0f, hit)) out.push_back(hit);
        }
        return out;
    }

    // Declared before world, which is constructed from both and must be destroyed first.
    TypeRegistry registry;
    Console console;
    World world;
};

void BM_TownMeshBuild(benchmark::State& state) {
    Town town;
    auto& mesh = town.world.System<NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(mesh.Build());
    state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_TownMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// 1,000 queries between random street points; each iteration is one query.
// The median and 95th percentile of single queries are reported as counters.
void BM_TownPathQuery(benchmark::State& state) {
    Town town;
    auto& mesh = town.world.System<NavMesh>();
    mesh.Build();
    std::vector<glm::vec3> from = town.Points(1000, 1), to = town.Points(1000, 2);
    NavPath path;
    std::vector<double> us;
    us.reserve(1000);
    // This separate pass clocks each query by itself, because the benchmark loop yields an average
    // and no percentiles. It runs outside that loop and does not count towards its time.
    for (int i = 0; i < 1000; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        mesh.CalculatePath(from[i], to[i], path);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(us.begin(), us.end());
    std::size_t i = 0, complete = 0, corners = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.CalculatePath(from[i], to[i], path));
        // Reads the path the call above has just filled, so it must follow it; the comparison adds
        // 0 or 1.
        complete += path.status == NavPathStatus::Complete;
        corners += path.corners.size();
        i = (i + 1) % from.size();
    }
    // With 1,000 sorted samples these pick index 500 and index 950.
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p95_us"] = us[us.size() * 95 / 100];
    // A share from 0 to 1: 1 means that each timed query found a complete path.
    state.counters["complete"] =
        static_cast<double>(complete) / static_cast<double>(state.iterations());
    state.counters["corners"] =
        static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TownPathQuery)->Unit(benchmark::kMicrosecond);

// One frame of 200 agents walking across town; an agent that arrives is sent on.
void BM_Town200Agents(benchmark::State& state) {
    Town town;
    auto& mesh = town.world.System<NavMesh>();
    mesh.Build();
    std::vector<glm::vec3> starts = town.Points(200, 3), goals = town.Points(4000, 4);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = town.world.CreateObject("Agent" + std::to_string(i));
        o.transform().localPosition = starts[i];
        agents.push_back(&o.AddComponent<NavAgent>());
        agents.back()->SetDestination(goals[i]);
    }
    // The first 200 goals are already handed out, so replacements start at index 200 and wrap
    // round after 3,999.
    std::size_t next = 200;
    long frames = 0;
    for (auto _ : state) {
        town.world.Step(1.0 / 60.0);
        // Arrivals are checked every 30 frames, half a second of game time, with the clock paused
        // so that choosing new goals is not timed. Checking more often would add more pause and
        // resume overhead.
        if (++frames % 30 == 0) {
            state.PauseTiming();
            for (NavAgent* a : agents)
                if (a->remainingDistance() < 1.0f) a->SetDestination(goals[next++ % goals.size()]);
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = mesh.agentCount();
}
// The fixed count makes a run cover 30 seconds of game time, whatever the speed of the machine.
BENCHMARK(BM_Town200Agents)->Unit(benchmark::kMicrosecond)->Iterations(1800);

}  // namespace
}  // namespace dog
