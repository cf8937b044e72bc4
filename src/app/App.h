#pragma once
// The application: owns the registry, console, settings store, scene library
// and world, boots a start scene and steps frames. The window and the
// headless runner both drive one of these; game code never sees which.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

struct AppOptions {
    std::filesystem::path scenesDir;  // empty: DefaultScenesDir()
    std::filesystem::path
        configDir;  // empty: DefaultConfigDir() (links.json: the links that may open)
    std::filesystem::path storePath;    // empty: the store lives in memory only
    bool freshStore = false;            // delete the store file (and -wal, -shm) before opening
    std::optional<std::uint64_t> seed;  // the world's random source
    std::string logOut;                 // console lines also go to this file
    std::string analyticsOut;           // analytics events also go to this file (JSON lines)
    int fps = 60;                       // headless: frames per simulated second
    bool headless = true;
    bool consoleToStderr = true;  // tests turn it off and read the capture
    // Fills the registry; empty: RegisterAll (tests give their own small set).
    std::function<void(TypeRegistry&)> registerTypes;
};

// $DOGSIM_SCENES if set, else the source tree's scenes/.
std::filesystem::path DefaultScenesDir();
// $DOGSIM_CONFIG if set, else the source tree's config/.
std::filesystem::path DefaultConfigDir();
std::vector<std::string> LoadAllowedUrls(const std::filesystem::path& file, Console& console);

class App {
  public:
    // Never fails: a log file that cannot be opened and a store that cannot be
    // written are console errors, and the app goes on.
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    TypeRegistry& registry() { return registry_; }
    Console& console() { return console_; }
    SettingsStore& store() { return *store_; }
    SceneLibrary& scenes() { return scenes_; }
    World& world() { return *world_; }
    const AppOptions& options() const { return options_; }
    bool logFileOpen() const { return logFileOpen_; }
    bool analyticsFileOpen() const { return analyticsFileOpen_; }

    // Loads the start scene at once; false (with a console error) if it is
    // unknown or fails to load.
    bool Boot(std::string_view scene);
    bool booted() const { return booted_; }

    // One frame of 1/fps simulated seconds.
    void StepFrame();
    // The game asked to quit (Application::Quit): the session ends, no more frames.
    bool quitRequested() const;
    double frameSeconds() const { return 1.0 / options_.fps; }

  private:
    AppOptions options_;
    TypeRegistry registry_;
    Console console_;
    bool logFileOpen_ = false;
    bool analyticsFileOpen_ = false;
    std::unique_ptr<SettingsStore> store_;
    SceneLibrary scenes_;
    std::unique_ptr<World> world_;  // last: torn down before what it uses
    bool booted_ = false;
};

// The headless simulated wall clock starts here: 2026-01-01 10:00 local time.
WallClock::TimePoint HeadlessClockStart();

}  // namespace dog
