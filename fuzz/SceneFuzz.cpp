// Scene files as a level designer (or a damaged download) might hand them over: any bytes are
// staged against the shipped scene folder, so templates, includes and prefab overrides of the
// real library are reachable. A bad file must end in a LoadError naming it; anything else (a
// crash, a sanitizer report, another exception) is a finding.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Registration.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace {

struct Game {
    Game() : store(console, {}), library(ScenesDir()), world(registry, console) {
        console.SetStderr(false);
        dog::RegisterAll(registry);
        world.SetStore(&store);
        world.SetScenes(&library);
        world.SetHeadless(true);
    }
    static std::filesystem::path ScenesDir() {
        if (const char* env = std::getenv("DOGSIM_SCENES"); env && *env) return env;
        return std::filesystem::path(DOG_SOURCE_DIR) / "scenes";
    }
    dog::TypeRegistry registry;
    dog::Console console;
    dog::SettingsStore store;
    dog::SceneLibrary library;
    dog::World world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game* game = new Game;  // built once; never torn down, as libFuzzer exits hard
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        dog::StageSceneText(game->world, text, "fuzz.scene.json", &game->library);
    } catch (const dog::LoadError& e) {
        // An error names where it is written: this file, a template, or a part it includes.
        const std::string_view what = e.what();
        if (what.find("fuzz.scene.json") == std::string_view::npos &&
            what.find("template") == std::string_view::npos &&
            what.find(".json: ") == std::string_view::npos) {
            std::abort();
        }
    }
    game->console.ClearCapture();
    return 0;
}
