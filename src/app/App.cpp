/*
 * Builds the game around one World and steps it. The constructor opens the log, fills the type
 * registry, opens the store, creates the world and then loads links.json, ads.json and
 * analytics.json into its systems. The owner then calls Boot with a scene name and StepFrame once
 * per frame for as long as quitRequested is false. The scene and config folders come from the
 * options first, then from an environment variable, then from the source tree.
 */
#include "app/App.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>

#include "app/Registration.h"
#include "platform/ads/AdsConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/UiSystem.h"

namespace dog {

namespace {

// A fresh run must not see an old run's write-ahead log replayed into the new file.
void DeleteStoreFiles(Console& console, const std::filesystem::path& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path p = path.string() + suffix;
        std::error_code ec;
        // Only files: a folder given as the store (even an empty one) is never deleted.
        if (std::filesystem::is_directory(std::filesystem::symlink_status(p, ec))) {
            console.Errorf("--fresh-store: {} is a folder; it is left as it is", p.string());
            continue;
        }
        // symlink_status does not follow links, so a link to a folder gets here and the link
        // itself is removed. A file that does not exist is no error.
        std::filesystem::remove(p, ec);
        if (ec) console.Errorf("--fresh-store: cannot delete {}: {}", p.string(), ec.message());
    }
}

std::filesystem::path ScenesDirOf(const AppOptions& o) {
    return o.scenesDir.empty() ? DefaultScenesDir() : o.scenesDir;
}

}  // namespace

std::filesystem::path DefaultConfigDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DOGSIM_CONFIG"); env && *env) return env;
    return std::filesystem::path(DOG_SOURCE_DIR) / "config";
}

// The links the game may open: every string under "links" in links.json. A
// missing or bad file leaves the list empty, so every link is refused.
std::vector<std::string> LoadAllowedUrls(const std::filesystem::path& file, Console& console) {
    std::vector<std::string> urls;
    std::ifstream in(file);
    if (!in) {
        console.Logf("config: {} cannot be read; no links will open", file.string());
        return urls;
    }
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception, and the next test catches it.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("links") ||
        !doc["links"].is_object()) {
        console.Logf("config: {} has no \"links\" object; no links will open", file.string());
        return urls;
    }
    for (auto& [name, value] : doc["links"].items())
        if (value.is_string())
            urls.push_back(value.get<std::string>());
        else
            console.Logf("config: {}: links.{} is not a string; ignored", file.string(), name);
    return urls;
}

std::filesystem::path DefaultScenesDir() {
    if (const char* env = std::getenv("DOGSIM_SCENES"); env && *env) return env;
    return std::filesystem::path(DOG_SOURCE_DIR) / "scenes";
}

WallClock::TimePoint HeadlessClockStart() {
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_hour = 10;
    start.tm_isdst = -1;  // whatever the local zone says for that date
    // mktime reads the fields as local time: scripts see 10:00 in every zone, though the absolute
    // instant differs between zones.
    return std::chrono::system_clock::from_time_t(std::mktime(&start));
}

App::App(AppOptions options) : options_(std::move(options)), scenes_(ScenesDirOf(options_)) {
    // frameSeconds divides by fps, so zero or less falls back to 60.
    if (options_.fps <= 0) options_.fps = 60;
    console_.SetStderr(options_.consoleToStderr);
    // The log file first, so it also holds what opening the store reports.
    if (!options_.logOut.empty()) logFileOpen_ = console_.OpenFile(options_.logOut);
    if (options_.registerTypes)
        options_.registerTypes(registry_);
    else
        RegisterAll(registry_);
    // This has to come before the SettingsStore opens the files.
    if (options_.freshStore && !options_.storePath.empty())
        DeleteStoreFiles(console_, options_.storePath);
    store_ = std::make_unique<SettingsStore>(console_, options_.storePath);
    world_ = std::make_unique<World>(registry_, console_);
    world_->SetStore(store_.get());
    world_->SetScenes(&scenes_);
    world_->SetHeadless(options_.headless);
    if (options_.headless) world_->clock().UseSimulated(HeadlessClockStart());
    if (options_.seed) world_->random().Seed(*options_.seed);
    world_->System<UiSystem>();  // Escape reaches the screens' cancel buttons from the first frame
    const std::filesystem::path configDir =
        options_.configDir.empty() ? DefaultConfigDir() : options_.configDir;
    world_->System<Application>().SetAllowedUrls(
        LoadAllowedUrls(configDir / "links.json", console_));
    world_->System<AdsConfig>().Load(configDir / "ads.json");
    world_->System<AnalyticsService>().LoadConfig(configDir / "analytics.json");
    if (!options_.analyticsOut.empty())
        analyticsFileOpen_ =
            world_->System<AnalyticsService>().SetOutputFile(options_.analyticsOut);
}

App::~App() {
    // The world goes first, so anything it still writes to the store while being torn down is
    // included in the save.
    world_.reset();
    if (store_) store_->Save();
}

bool App::Boot(std::string_view scene) {
    if (!scenes_.Has(scene)) {
        std::string known;
        for (auto& n : scenes_.Names()) known += (known.empty() ? "" : ", ") + n;
        console_.Errorf("there is no scene named '{}' in {} (scenes: {})", scene,
                        scenes_.dir().string(), known.empty() ? "none" : known);
        return false;
    }
    // A failed load also clears booted_ after an earlier success.
    booted_ = world_->LoadSceneNow(scene);
    return booted_;
}

void App::StepFrame() {
    // The step is fixed by fps: at 50 each frame advances 0.02 seconds, however long it takes to
    // compute.
    world_->Step(frameSeconds());
}

bool App::quitRequested() const {
    // FindSystem may give null; no Application system means no quit was asked for.
    const Application* a = world_->FindSystem<Application>();
    return a && a->quitRequested();
}

}  // namespace dog
