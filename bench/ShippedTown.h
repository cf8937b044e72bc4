#pragma once
// The gameplay scene as shipped, loaded headless in free roam for a benchmark
// (from scenes/ under the working directory, or DOG_SCENES_DIR).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "app/Registration.h"
#include "front_end/GameData.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

struct ShippedTown {
    static const char* ScenesDir() {
        const char* dir = std::getenv("DOG_SCENES_DIR");
        return dir ? dir : "scenes";
    }

    SceneLibrary lib{ScenesDir()};
    TypeRegistry registry;
    Console console;
    SettingsStore store{console, {}};
    World world{registry, console};

    ShippedTown() {
        console.SetStderr(false);
        RegisterAll(registry);
        world.SetStore(&store);
        world.SetHeadless(true);
        world.SetScenes(&lib);
    }

    // Free roam after the tutorial, plus `extra` store keys; false (and the
    // benchmark skipped with the reason) when the scene is missing or fails.
    bool Load(benchmark::State& state,
              std::initializer_list<std::pair<std::string_view, int>> extra = {}) {
        if (!lib.Has("MainScene")) {
            state.SkipWithError("no MainScene: run from the repository root or set DOG_SCENES_DIR");
            return false;
        }
        store.SetInt(keys::FreeRoamMode, 1);
        store.SetInt(keys::Tutorial, 1);
        for (const auto& [key, value] : extra) store.SetInt(key, value);
        if (!world.LoadSceneNow("MainScene")) {
            state.SkipWithError("MainScene did not load");
            return false;
        }
        return true;
    }
};

}  // namespace dog
