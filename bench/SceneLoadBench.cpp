// Scene loading with includes and prefabs: the shipped gameplay scene from its
// parts, the same scene from one pre-expanded file, and a 5,000-instance prefab scene.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Registration.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneExpand.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {
namespace {

class Marker : public Component {
  public:
    float speed = 1;
    Ref<SceneObject> target;
    static void Describe(TypeBuilder<Marker>& t) {
        t.Field("speed", &Marker::speed).Field("target", &Marker::target);
    }
};

struct Game {
    Game() : library(DefaultScenesDir()), store(console, {}), world(registry, console) {
        console.SetStderr(false);
        RegisterAll(registry);
        registry.Register<Marker>("Marker");
        world.SetStore(&store);
        world.SetScenes(&library);
        world.SetHeadless(true);
    }
    TypeRegistry registry;
    Console console;
    SceneLibrary library;
    SettingsStore store;
    World world;
};

// MainScene as shipped: root file, parts, level prefabs, staged and swapped in.
// The library keeps the expanded scene, so this is every load after the first.
void BM_LoadMainSceneFromParts(benchmark::State& state) {
    Game g;
    for (auto _ : state) g.world.LoadStaged(g.library.Stage(g.world, "MainScene"), "MainScene");
}
BENCHMARK(BM_LoadMainSceneFromParts)->Unit(benchmark::kMillisecond);

// The first load: a library that has read nothing yet, every file parsed and
// expanded (the library's own set-up included; it only lists the folder).
void BM_LoadMainSceneFromPartsCold(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        SceneLibrary fresh(DefaultScenesDir());
        g.world.LoadStaged(fresh.Stage(g.world, "MainScene"), "MainScene");
    }
}
BENCHMARK(BM_LoadMainSceneFromPartsCold)->Unit(benchmark::kMillisecond);

// MainScene's phases apart: reading and expanding its files, then staging
// the expanded document (parse and expansion included), not yet swapped in.
void BM_ExpandMainScene(benchmark::State& state) {
    Game g;
    for (auto _ : state) benchmark::DoNotOptimize(g.library.Expand(g.registry, "MainScene"));
}
BENCHMARK(BM_ExpandMainScene)->Unit(benchmark::kMillisecond);

void BM_StageMainScene(benchmark::State& state) {
    Game g;
    for (auto _ : state) benchmark::DoNotOptimize(g.library.Stage(g.world, "MainScene"));
}
BENCHMARK(BM_StageMainScene)->Unit(benchmark::kMillisecond);

// The same scene already expanded into one file: what one big file costs.
void BM_LoadMainSceneOneFile(benchmark::State& state) {
    Game g;
    std::string text = StripOrigins(g.library.Expand(g.registry, "MainScene")).dump();
    for (auto _ : state)
        g.world.LoadStaged(StageSceneText(g.world, text, "MainScene.scene.json", &g.library),
                           "MainScene");
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadMainSceneOneFile)->Unit(benchmark::kMillisecond);

// 5,000 instances of a three-object prefab, each with its prefix, a position
// and an override, and inner references to remap.
std::string PrefabSceneText() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i)
        objects.push_back({{"template", "Post"},
                           {"idPrefix", "P" + std::to_string(i)},
                           {"position", {i * 0.5, 0, -i * 0.25}},
                           {"overrides", {{"Lamp", {{"Marker", {{"speed", i % 7}}}}}}}});
    nlohmann::json post = nlohmann::json::parse(R"({"id": "Post",
        "components": [{"type": "Marker", "target": {"ref": "Lamp"}}],
        "children": [{"id": "Lamp", "components": [{"type": "Marker", "target": {"ref": "Post"}}]},
                     {"id": "Base", "position": [0, -1, 0]}]})");
    return nlohmann::json{{"templates", {{"Post", post}}}, {"objects", objects}}.dump();
}

// Expansion alone: JSON text to the plain document the stager reads.
void BM_Expand5000PrefabInstances(benchmark::State& state) {
    Game g;
    nlohmann::json doc = nlohmann::json::parse(PrefabSceneText());
    for (auto _ : state)
        benchmark::DoNotOptimize(ExpandScene(g.registry, doc, "posts.scene.json", nullptr));
}
BENCHMARK(BM_Expand5000PrefabInstances)->Unit(benchmark::kMillisecond);

// Parsed, expanded and staged, not yet in the world.
void BM_Stage5000PrefabInstances(benchmark::State& state) {
    Game g;
    std::string text = PrefabSceneText();
    for (auto _ : state)
        benchmark::DoNotOptimize(StageSceneText(g.world, text, "posts.scene.json"));
}
BENCHMARK(BM_Stage5000PrefabInstances)->Unit(benchmark::kMillisecond);

// Staged and swapped in (the previous copy is destroyed in the same step).
void BM_Load5000PrefabInstances(benchmark::State& state) {
    Game g;
    std::string text = PrefabSceneText();
    for (auto _ : state)
        g.world.LoadStaged(StageSceneText(g.world, text, "posts.scene.json"), "Posts");
    state.counters["objects"] = 15000;
}
BENCHMARK(BM_Load5000PrefabInstances)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dog
