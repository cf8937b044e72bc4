// How the runtime's costs grow with the amount of content: every series runs
// at three sizes, each ten times the one before, so one run shows whether the
// cost stays linear. Goals (ratios within one run):
//   - each x10 step of a series costs at most x11;
//   - 20,000 bodies at rest: a physics step under 1 ms; 20,000 moving at
//     constant density: under 12 ms;
//   - 100,000 waiting sequences with one due per frame: a frame under 50 us;
//   - the free-roam town as shipped: at least 20,000 frames a second.
// The town benchmark loads scenes from $DOG_SCENES_DIR (default: ./scenes, so
// run it from the repository root).
#include <benchmark/benchmark.h>

#include "ShippedTown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "characters/BucherAI.h"
#include "front_end/GameData.h"
#include "platform/engine/Console.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/ai/AiNavMesh.h"
#include "rpg/combat/BulletShotC.h"

namespace dog {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class Ticker : public Component {
  public:
    int ticks = 0;
    void OnFrame() override { ++ticks; }
    static void Describe(TypeBuilder<Ticker>&) {}
};

// Reads its world pose every frame, as movers, cameras and brains do.
class PoseReader : public Component {
  public:
    static inline float sink = 0;
    void OnFrame() override {
        Transform& t = transform();
        glm::vec3 p = t.position() + t.forward();
        sink += p.x + p.y + p.z;
    }
    static void Describe(TypeBuilder<PoseReader>&) {}
};

// Wakes once after `first` game seconds, then every `period`.
class Waiter : public Component {
  public:
    static inline long wakes = 0;
    Sequence Loop(double first, double period) {
        co_await WaitSeconds(first);
        for (;;) {
            ++wakes;
            co_await WaitSeconds(period);
        }
    }
    void Ping() { ++wakes; }
    static void Describe(TypeBuilder<Waiter>& t) { t.Op("Ping", &Waiter::Ping); }
};

class Sleeper : public Component {
  public:
    float speed = 1;
    glm::vec3 offset{0};
    static void Describe(TypeBuilder<Sleeper>& t) {
        t.Field("speed", &Sleeper::speed).Field("offset", &Sleeper::offset);
    }
};

struct Fixture {
    explicit Fixture(bool physics = false) {
        console.SetStderr(false);
        if (physics) RegisterPhysics(registry);
        registry.Register<Ticker>("Ticker");
        registry.Register<PoseReader>("PoseReader");
        registry.Register<Waiter>("Waiter");
        registry.Register<Sleeper>("Sleeper");
        world = std::make_unique<World>(registry, console);
    }
    TypeRegistry registry;
    Console console;
    std::unique_ptr<World> world;
};

const std::vector<std::int64_t> kSizes = {1000, 10000, 100000};

// One frame with N live components whose per-frame hook does next to nothing.
void BM_FrameComponents(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < state.range(0); ++i) f.world->CreateObject("T").AddComponent<Ticker>();
    f.world->Step(kFrame);
    for (auto _ : state) f.world->Step(kFrame);
}
BENCHMARK(BM_FrameComponents)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

// One frame with N live components, each on an object two levels deep (ten
// to a group, ten groups to a district), each reading its world pose.
void BM_FramePoseReaders(benchmark::State& state) {
    Fixture f;
    World& w = *f.world;
    const auto n = static_cast<int>(state.range(0));
    SceneObject* district = nullptr;
    SceneObject* group = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 100 == 0) {
            district = &w.CreateObject("D");
            district->transform().localPosition = {static_cast<float>(i), 0, 0};
        }
        if (i % 10 == 0) {
            group = &w.CreateObject("G", district);
            group->transform().SetLocalEulerAngles({0, static_cast<float>(i % 360), 0});
        }
        SceneObject& o = w.CreateObject("O", group);
        o.transform().localPosition = {1, 0, static_cast<float>(i % 10)};
        o.AddComponent<PoseReader>();
    }
    w.Step(kFrame);
    for (auto _ : state) w.Step(kFrame);
    benchmark::DoNotOptimize(PoseReader::sink);
}
BENCHMARK(BM_FramePoseReaders)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

// One frame while N sequences wait on game time, one of them due each frame.
void BM_FrameWaitingSequences(benchmark::State& state) {
    Fixture f;
    World& w = *f.world;
    const auto n = static_cast<int>(state.range(0));
    const double period = n * kFrame;
    for (int i = 0; i < n; ++i) {
        auto& c = w.CreateObject("S").AddComponent<Waiter>();
        c.StartSequence(c.Loop((i + 0.5) * kFrame, period));
    }
    w.Step(kFrame);
    Waiter::wakes = 0;
    for (auto _ : state) w.Step(kFrame);
    state.counters["wakes/frame"] =
        static_cast<double>(Waiter::wakes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameWaitingSequences)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

// One frame while N repeating delayed calls wait, one of them due each frame.
void BM_FrameDelayedCalls(benchmark::State& state) {
    Fixture f;
    World& w = *f.world;
    const auto n = static_cast<int>(state.range(0));
    const double period = n * kFrame;
    for (int i = 0; i < n; ++i)
        w.CreateObject("I").AddComponent<Waiter>().InvokeRepeating("Ping", (i + 0.5) * kFrame,
                                                                   period);
    w.Step(kFrame);
    Waiter::wakes = 0;
    for (auto _ : state) w.Step(kFrame);
    state.counters["calls/frame"] =
        static_cast<double>(Waiter::wakes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FrameDelayedCalls)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

// -------------------------------------------------------------- physics --

struct Lcg {
    std::uint32_t s = 12345;
    float Next() {  // 0..1
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

const std::vector<std::int64_t> kBodies = {200, 2000, 20000};

// A town square whose side grows with the crowd, so density stays that of
// 2,000 bodies on 200 m x 200 m; one trigger volume for every four bodies.
struct Crowd {
    Fixture f{true};
    float half;
    std::vector<Transform*> movers;
    std::vector<glm::vec3> speeds;

    Crowd(int n, bool moving) : half(100.0f * std::sqrt(static_cast<float>(n) / 2000.0f)) {
        World& w = *f.world;
        Lcg rng;
        SceneObject& ground = w.CreateObject("Ground");
        ground.transform().localPosition = {0, -0.5f, 0};
        ground.AddComponent<BoxCollider>().size = {2 * half + 10, 1, 2 * half + 10};
        for (int i = 0; i < n / 4; ++i) {
            SceneObject& o = w.CreateObject("Volume");
            o.transform().localPosition = {(rng.Next() * 2 - 1) * half, 1,
                                           (rng.Next() * 2 - 1) * half};
            auto& box = o.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {4, 2, 4};
        }
        // At rest: dynamic bodies on a grid, standing on the ground until they
        // sleep. Moving: kinematic walkers set by code every step.
        int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        float spacing = 2 * half / static_cast<float>(side);
        for (int i = 0; i < n; ++i) {
            SceneObject& o = w.CreateObject("Body");
            if (moving) {
                o.transform().localPosition = {(rng.Next() * 2 - 1) * half, 0.5f,
                                               (rng.Next() * 2 - 1) * half};
            } else {
                o.transform().localPosition = {
                    -half + spacing * (static_cast<float>(i % side) + 0.5f), 0.5f,
                    -half + spacing * (static_cast<float>(i / side) + 0.5f)};
            }
            auto& rb = o.AddComponent<Rigidbody>();
            rb.isKinematic = moving;
            o.AddComponent<BoxCollider>().size = {0.6f, 1.0f, 0.6f};
            movers.push_back(&o.transform());
            float angle = rng.Next() * 6.2831853f;
            float speed = 1.0f + rng.Next() * 4.0f;  // m/s: walkers to runners
            speeds.push_back({std::cos(angle) * speed, 0, std::sin(angle) * speed});
        }
        w.Step(Time::kFixedStep);
        if (!moving)
            for (int k = 0; k < 200; ++k) w.Step(Time::kFixedStep);  // bodies fall asleep
    }

    void Walk() {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            glm::vec3 p =
                movers[i]->localPosition + speeds[i] * static_cast<float>(Time::kFixedStep);
            if (p.x > half) p.x -= 2 * half;
            if (p.x < -half) p.x += 2 * half;
            if (p.z > half) p.z -= 2 * half;
            if (p.z < -half) p.z += 2 * half;
            movers[i]->localPosition = p;
        }
    }
};

// One frame holding one physics step, N kinematic walkers moved by code.
void BM_PhysicsStepMoving(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        crowd.Walk();
        crowd.f.world->Step(Time::kFixedStep);
    }
}
BENCHMARK(BM_PhysicsStepMoving)->ArgsProduct({kBodies})->Unit(benchmark::kMillisecond);

// One frame holding one physics step, N dynamic bodies asleep on the ground.
void BM_PhysicsStepAtRest(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), false);
    for (auto _ : state) crowd.f.world->Step(Time::kFixedStep);
    int awake = 0;
    for (Transform* t : crowd.movers) awake += !t->object().GetComponent<Rigidbody>()->IsSleeping();
    state.counters["awake"] = awake;
}
BENCHMARK(BM_PhysicsStepAtRest)->ArgsProduct({kBodies})->Unit(benchmark::kMillisecond);

// Projectiles: among N moving bodies, 20 are destroyed and 20 fired each
// frame, so the cost of coming and going shows beside the crowd's.
void BM_PhysicsStepWithChurn(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), true);
    World& w = *crowd.f.world;
    Lcg rng;
    std::size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            std::size_t i = next++ % crowd.movers.size();
            w.Destroy(&crowd.movers[i]->object());
            SceneObject& o = w.CreateObject("Shot");
            o.transform().localPosition = {(rng.Next() * 2 - 1) * crowd.half, 0.5f,
                                           (rng.Next() * 2 - 1) * crowd.half};
            o.AddComponent<Rigidbody>().isKinematic = true;
            o.AddComponent<SphereCollider>().radius = 0.2f;
            crowd.movers[i] = &o.transform();
        }
        crowd.Walk();
        w.Step(Time::kFixedStep);
    }
}
BENCHMARK(BM_PhysicsStepWithChurn)->ArgsProduct({kBodies})->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------- scene parse --

// Parsing and staging an N-object scene (text to objects, not yet in the world).
void BM_ParseScene(benchmark::State& state) {
    Fixture f;
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(
            {{"id", "o" + std::to_string(i)},
             {"position", {i * 0.5, 0, -i * 0.25}},
             {"rotation", {0, i % 360, 0}},
             {"components", {{{"type", "Sleeper"}, {"speed", 2.5}, {"offset", {1, 2, 3}}}}}});
    std::string text = nlohmann::json{{"objects", objects}}.dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(StageSceneText(*f.world, text, "bench.scene.json"));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseScene)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------- shipped scenes --

// A frame of free roam in the gameplay town as shipped, with everything in it
// at work: the traffic's cars and walkers on their beats, the townsfolk, and
// the town's angry dogs. The enemies only fight a dog that comes near them, so
// the player's dog is walked past each of them (as a script's `move` would put
// it) until both chase it, then stands between them while they bite, which
// keeps their bite projectiles coming. It is kept from dying so the fight
// lasts the run. Loading and the navigation mesh build are not timed.
struct TownCensus {
    int cars = 0, walkers = 0, chasing = 0, enemies = 0, bites = 0;
};

TownCensus CountTown(World& world) {
    TownCensus n;
    for (BucherAI* b : world.FindComponents<BucherAI>())
        if (b->isMoving()) (b->GetComponent<Rigidbody>() ? n.cars : n.walkers)++;
    for (AiNavMesh* ai : world.FindComponents<AiNavMesh>()) {
        ++n.enemies;
        n.chasing += ai->followTarget.get() != nullptr;
    }
    n.bites = static_cast<int>(world.FindComponents<BulletShotC>().size());
    return n;
}

void BM_FreeRoamTownFrame(benchmark::State& state) {
    ShippedTown town;
    if (!town.Load(state)) return;
    World& world = town.world;
    for (int i = 0; i < 300; ++i) world.Step(kFrame);
    SceneObject* dog = nullptr;
    for (SceneObject* p : world.FindAllWithTag("Player"))
        if (auto* s = p->GetComponent<CharacterStatus>()) {
            s->immortal = true;
            dog = p;
        }
    std::vector<AiNavMesh*> foes = world.FindComponents<AiNavMesh>();
    if (!dog || foes.empty()) {
        state.SkipWithError("no live player dog or no enemies in free roam");
        return;
    }
    glm::vec3 middle{0.0f};
    for (AiNavMesh* foe : foes) {
        const glm::vec3 at = foe->transform().position();
        middle += at / static_cast<float>(foes.size());
        dog->transform().SetPosition(at + glm::vec3(4, 0, 0));
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
    }
    dog->transform().SetPosition(middle);
    for (int i = 0; i < 600; ++i) world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // What was at work: a census over the next two seconds of play.
    TownCensus sum;
    constexpr int kCensus = 120;
    for (int i = 0; i < kCensus; ++i) {
        world.Step(kFrame);
        TownCensus n = CountTown(world);
        sum.cars = std::max(sum.cars, n.cars);
        sum.walkers = std::max(sum.walkers, n.walkers);
        sum.enemies = std::max(sum.enemies, n.enemies);
        sum.chasing = std::max(sum.chasing, n.chasing);
        sum.bites += n.bites;
    }
    state.counters["cars"] = sum.cars;
    state.counters["walkers"] = sum.walkers;
    state.counters["enemies"] = sum.enemies;
    state.counters["chasing"] = sum.chasing;
    state.counters["bites_in_flight"] = static_cast<double>(sum.bites) / kCensus;
}
BENCHMARK(BM_FreeRoamTownFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dog
