// The gameplay town as shipped (free roam), with the dog trotting a loop round
// the park and N extra characters: mates following the dog over the town's
// navigation mesh, butchers pacing three-point beats and townspeople looping
// their animator states (a third each). One iteration is one frame.
#include <benchmark/benchmark.h>

#include "ShippedTown.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "app/Registration.h"
#include "characters/BucherAI.h"
#include "characters/MateAI.h"
#include "characters/MateAnimations.h"
#include "front_end/GameData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"

namespace dog {
namespace {

// Measures how much a crowd of followers, pacers and animated idlers adds to a frame of the loaded
// town. Characters are placed at random points sampled from the navigation mesh, the dog is driven
// along a circle by setting its position, and the world runs ten seconds of game time before
// timing starts. Each timed iteration moves the dog and then steps the world, so both costs are in
// the result. The counters are read after the loop and do not affect the time.
constexpr double kFrame = 1.0 / 60.0;

// When endOp is given, one event carrying that name is put at time length, the very end of the
// state; with null the state has no events.
AnimatorState State(const std::string& name, float length, bool loop, const char* endOp = nullptr) {
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    if (endOp) s.events.push_back({length, endOp, {}});
    return s;
}

void AddMate(World& world, int i, glm::vec3 at) {
    SceneObject& o = world.CreateObject("BenchMate" + std::to_string(i));
    o.SetTag("Mate");
    o.transform().localPosition = at;
    auto& agent = o.AddComponent<NavAgent>();
    agent.radius = 0.35f;
    agent.stoppingDistance = 1.5f;
    auto& anim = o.AddComponent<Animator>();
    anim.states = {State("Idle", 1, true), State("Walk", 0.8f, true), State("Run", 0.5f, true)};
    auto& mate = o.AddComponent<MateAI>();
    mate.followDistance = 6;
    mate.stopDistance = 2.5f;
    mate.walkSpeed = 2.5f;
    mate.runSpeed = 6.5f;
}

void AddButcher(World& world, int i, glm::vec3 at) {
    SceneObject& o = world.CreateObject("BenchButcher" + std::to_string(i));
    o.transform().localPosition = at;
    auto& anim = o.AddComponent<Animator>();
    anim.states = {State("Idle", 1, true), State("Walk", 0.9f, true)};
    auto& b = o.AddComponent<BucherAI>();
    for (int p = 0; p < 3; ++p) {
        // Three names per butcher keep the numbering distinct: i = 4 gives BenchBeat12 to
        // BenchBeat14. The points lie 0, 4 and 8 m along x from the start, and just the first is
        // known to be on the mesh.
        SceneObject& point = world.CreateObject("BenchBeat" + std::to_string(i * 3 + p));
        point.transform().localPosition = at + glm::vec3(4.0f * static_cast<float>(p), 0, 0);
        b.movePoints.emplace_back(&point);
    }
    b.moveSpeed = 1.3f;
}

void AddLooper(World& world, int i, glm::vec3 at) {
    SceneObject& o = world.CreateObject("BenchLooper" + std::to_string(i));
    o.transform().localPosition = at;
    auto& anim = o.AddComponent<Animator>();
    anim.defaultState = "Stand";
    anim.states = {State("Stand", 1, true), State("LookLeft", 2, false, "OnAnimationComplete"),
                   State("Bow", 2, false, "OnAnimationComplete"),
                   State("LookRight", 2, false, "OnAnimationComplete")};
    // These names must match the states above. Stand is left out because it is the looping default
    // and carries no completion event.
    o.AddComponent<MateAnimations>().animationNames = {"LookLeft", "Bow", "LookRight"};
}

void BM_TownCompanionsFrame(benchmark::State& state) {
    ShippedTown town;
    if (!town.Load(state, {{keys::FreeRoamCutScene, 1}})) return;
    World& world = town.world;
    world.Step(kFrame);
    SceneObject* dog = world.FindWithTag("Player");
    if (!dog) {
        state.SkipWithError("no dog tagged Player in free roam");
        return;
    }
    // Spread over the town's streets and park, on the mesh.
    auto& mesh = world.System<NavMesh>();
    // The fixed seed repeats the same placements from run to run, which keeps timings comparable.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-50.0f, 210.0f), uz(-60.0f, 100.0f);
    const int n = static_cast<int>(state.range(0));
    int made = 0;
    // A point that misses the mesh is drawn again without counting, so exactly n characters are
    // made. For n above zero this needs a mesh that reaches into the sampled rectangle.
    while (made < n) {
        glm::vec3 at;
        if (!mesh.SamplePosition({ux(rng), 0.2f, uz(rng)}, 1.0f, at)) continue;
        // The remainder deals the kinds out in turn: 50 characters become 17 mates, 17 butchers
        // and 16 loopers.
        if (made % 3 == 0)
            AddMate(world, made, at);
        else if (made % 3 == 1)
            AddButcher(world, made, at);
        else
            AddLooper(world, made, at);
        ++made;
    }
    // The dog trots a 30 m circle round the middle of the town at 4 m/s.
    double t = 0;
    // t is captured by reference and shared by both loops below, so the dog carries on from where
    // settling left it instead of jumping back.
    auto moveDog = [&] {
        t += kFrame;
        // Angle is distance over radius: 4 / 30 is about 0.133 radians a second, a full lap in
        // about 47 seconds.
        float a = static_cast<float>(t * 4.0 / 30.0);
        dog->transform().SetPosition({80.0f + 30.0f * std::cos(a), 0, 30.0f + 30.0f * std::sin(a)});
    };
    for (int i = 0; i < 600; ++i) {  // settle: the mates gather round the dog
        moveDog();
        world.Step(kFrame);
    }
    for (auto _ : state) {
        moveDog();
        world.Step(kFrame);
    }
    state.counters["agents"] = mesh.agentCount();
    // Counts over all MateAI components in the world, not just the ones added here.
    state.counters["mates_following"] = [&] {
        int following = 0;
        for (MateAI* m : world.FindComponents<MateAI>()) following += m->following();
        return following;
    }();
}
// Arg(0) is the baseline with no added characters; the difference from Arg(50) is the cost of the
// extras.
BENCHMARK(BM_TownCompanionsFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dog
