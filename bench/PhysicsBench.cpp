// Physics step cost with a crowd of kinematic movers among trigger volumes, and
// the cost of the queries the enemy brains and the path guide make.
//
// Goal: 2,000 moving kinematic bodies with 500 trigger volumes, one physics
// step under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace dog;

// Counts the events its volume hears, so delivery is part of the cost.
class EventTally : public Component {
  public:
    static inline long events = 0;
    void OnVolumeEnter(Collider&) override { ++events; }
    void OnVolumeExit(Collider&) override { ++events; }
    static void Describe(TypeBuilder<EventTally>&) {}
};

struct Lcg {
    std::uint32_t s = 12345;
    float Next() {  // 0..1
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

constexpr float kHalf = 100.0f;  // a 200 m x 200 m town

struct Town {
    TypeRegistry registry;
    Console console;
    std::unique_ptr<World> world;
    std::vector<Transform*> movers;
    std::vector<Rigidbody*> bodies;
    std::vector<glm::vec3> speeds;

    Town(int moverCount, int volumeCount) {
        console.SetStderr(false);
        RegisterPhysics(registry);
        registry.Register<EventTally>("EventTally");
        world = std::make_unique<World>(registry, console);
        Lcg rng;
        for (int i = 0; i < volumeCount; ++i) {
            SceneObject& o = world->CreateObject("Volume");
            o.transform().localPosition = {(rng.Next() * 2 - 1) * kHalf, 0.5f,
                                           (rng.Next() * 2 - 1) * kHalf};
            auto& box = o.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {4, 2, 4};
            o.AddComponent<EventTally>();
        }
        for (int i = 0; i < moverCount; ++i) {
            SceneObject& o = world->CreateObject("Mover");
            o.transform().localPosition = {(rng.Next() * 2 - 1) * kHalf, 0.5f,
                                           (rng.Next() * 2 - 1) * kHalf};
            auto& rb = o.AddComponent<Rigidbody>();
            rb.isKinematic = true;
            o.AddComponent<BoxCollider>().size = {0.6f, 1.0f, 0.6f};
            movers.push_back(&o.transform());
            bodies.push_back(&rb);
            float angle = rng.Next() * 6.2831853f;
            float speed = 1.0f + rng.Next() * 4.0f;  // m/s: walkers to runners
            speeds.push_back({std::cos(angle) * speed, 0, std::sin(angle) * speed});
        }
        world->Step(Time::kFixedStep);  // builds every Bullet object
    }

    glm::vec3 Next(std::size_t i) const {
        glm::vec3 p = movers[i]->localPosition + speeds[i] * static_cast<float>(Time::kFixedStep);
        if (p.x > kHalf) p.x -= 2 * kHalf;
        if (p.x < -kHalf) p.x += 2 * kHalf;
        if (p.z > kHalf) p.z -= 2 * kHalf;
        if (p.z < -kHalf) p.z += 2 * kHalf;
        return p;
    }
};

// Movers set their transforms (as waypoint movers and play scripts do), then
// one frame with one physics step.
void BM_KinematicMoversAmongVolumes(benchmark::State& state) {
    Town town(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EventTally::events = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < town.movers.size(); ++i)
            town.movers[i]->localPosition = town.Next(i);
        town.world->Step(Time::kFixedStep);
    }
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(EventTally::events) /
                                                       static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KinematicMoversAmongVolumes)
    ->Args({2000, 500})
    ->Args({500, 100})
    ->Unit(benchmark::kMillisecond);

// The same crowd moved with MovePosition (swept, with velocity).
void BM_KinematicMovePositionAmongVolumes(benchmark::State& state) {
    Town town(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        for (std::size_t i = 0; i < town.movers.size(); ++i)
            town.bodies[i]->MovePosition(town.Next(i));
        town.world->Step(Time::kFixedStep);
    }
}
BENCHMARK(BM_KinematicMovePositionAmongVolumes)->Args({2000, 500})->Unit(benchmark::kMillisecond);

// An enemy's target search: one sphere overlap of 15 m.
void BM_OverlapSphere(benchmark::State& state) {
    Town town(2000, 500);
    auto& physics = town.world->System<PhysicsWorld>();
    Lcg rng;
    std::size_t found = 0;
    for (auto _ : state) {
        glm::vec3 c{(rng.Next() * 2 - 1) * kHalf, 0, (rng.Next() * 2 - 1) * kHalf};
        found += physics.OverlapSphere(c, 15.0f).size();
    }
    state.counters["colliders"] =
        benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

// The path guide's ground probe: an unlimited ray straight down.
void BM_RaycastDown(benchmark::State& state) {
    Town town(2000, 500);
    auto& physics = town.world->System<PhysicsWorld>();
    Lcg rng;
    RaycastHit hit;
    for (auto _ : state) {
        glm::vec3 o{(rng.Next() * 2 - 1) * kHalf, 20, (rng.Next() * 2 - 1) * kHalf};
        benchmark::DoNotOptimize(physics.Raycast(o, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    }
}
BENCHMARK(BM_RaycastDown)->Unit(benchmark::kMicrosecond);

}  // namespace
