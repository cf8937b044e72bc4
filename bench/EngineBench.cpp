// Frame-loop, sequence and scene-parse costs of the engine core.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {
namespace {

// Times three separate engine costs: calling a trivial frame hook on many components, stepping
// past sequences that are not due, and turning scene text into staged objects. Each benchmark
// builds its own Fixture, fills it before the timed loop and then repeats one operation. Ticker
// serves the first, while Sleeper serves the other two, as a waiting sequence and as a type with
// fields to parse.
class Ticker : public Component {
  public:
    int ticks = 0;
    void OnFrame() override { ++ticks; }
    static void Describe(TypeBuilder<Ticker>& t) { t.Field("ticks", &Ticker::ticks); }
};

class Sleeper : public Component {
  public:
    float speed = 1;
    glm::vec3 offset{0};
    // At 1/60 s a step, 1e9 seconds takes 6e10 frames, so no sequence wakes during a run.
    Sequence Nap() { co_await WaitSeconds(1e9); }
    static void Describe(TypeBuilder<Sleeper>& t) {
        t.Field("speed", &Sleeper::speed).Field("offset", &Sleeper::offset);
    }
};

struct Fixture {
    Fixture() : world(registry, console) {
        console.SetStderr(false);
        registry.Register<Ticker>("Ticker");
        registry.Register<Sleeper>("Sleeper");
    }
    // The world is built from registry and console, so they are declared before it: members are
    // constructed in this order and destroyed in reverse.
    TypeRegistry registry;
    Console console;
    World world;
};

// One frame with 10,000 live components whose per-frame hook does nothing.
void BM_FrameWith10kComponents(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 10000; ++i)
        f.world.CreateObject("T" + std::to_string(i)).AddComponent<Ticker>();
    // One untimed step keeps first-frame work out of the measurement.
    f.world.Step(1.0 / 60);
    for (auto _ : state) f.world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith10kComponents)->Unit(benchmark::kMicrosecond);

// One frame while 1,000 sequences wait.
void BM_FrameWith1000WaitingSequences(benchmark::State& state) {
    Fixture f;
    for (int i = 0; i < 1000; ++i) {
        auto& s = f.world.CreateObject("S" + std::to_string(i)).AddComponent<Sleeper>();
        s.StartSequence(s.Nap());
    }
    for (auto _ : state) f.world.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000WaitingSequences)->Unit(benchmark::kMicrosecond);

// Parsing and staging a 5,000-object scene (text to objects, not yet in the world).
void BM_Parse5000ObjectScene(benchmark::State& state) {
    Fixture f;
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i)
        objects.push_back(
            {{"id", "o" + std::to_string(i)},
             {"position", {i * 0.5, 0, -i * 0.25}},
             {"rotation", {0, i % 360, 0}},
             {"components", {{{"type", "Sleeper"}, {"speed", 2.5}, {"offset", {1, 2, 3}}}}}});
    // The text is built once, outside the timed loop, so generating and dumping the JSON is not
    // measured. The component type in it must be a name the Fixture registered.
    std::string text = nlohmann::json{{"objects", objects}}.dump();
    for (auto _ : state)
        benchmark::DoNotOptimize(StageSceneText(f.world, text, "bench.scene.json"));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Parse5000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dog
