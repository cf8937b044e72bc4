#pragma once
// AnalyticsService: the game's event log. Each event is kept in memory (tests
// and the play-script `expect event` read it) and, once an output file is set,
// appended to it as one JSON line:
//   {"name":"MainMenu_Play","time":4.767}
//   {"name":"ad_impression","time":12.5,"params":[{"name":"value","value":0.0}, ...]}
// Parameters keep their order. `time` is game seconds.
//
// One per world (World::System<AnalyticsService>()); log events from the main
// loop. The start-up dependency check runs on the service's own thread; its
// continuation may create the default app instance from there.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/ServiceThread.h"
#include "platform/engine/World.h"

namespace dog {

struct AnalyticsParam {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
    double time = 0;  // game seconds when logged
};

// What the platform's dependency check finds; only Available lets the default app start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus s);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

// The analytics platform's default app (project settings from configuration).
struct AnalyticsApp {
    std::string projectId;
};

class AnalyticsService : public WorldSystem {
  public:
    // The in-memory list keeps the newest kMemoryLimit events; the file keeps all.
    static constexpr std::size_t kMemoryLimit = 100'000;

    explicit AnalyticsService(World& world) : world_(world) {}

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::vector<AnalyticsParam> params);

    // Events logged under exactly this name (in the in-memory list).
    int Count(std::string_view name) const;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }

    // Appends every later event to `path` (truncated first, parent folders made).
    // False, with a console error, when it cannot be opened; events still go to memory.
    bool SetOutputFile(const std::filesystem::path& path);

    // ---- Start-up ----
    // Reads config/analytics.json: {"projectId": "...", "dependencyStatus": "Available"}.
    // A bad file is one console error naming the file and the entry; the check then
    // finds UnavailableInvalid.
    bool LoadConfig(const std::filesystem::path& file);
    void SetDependencyResult(DependencyStatus s) { dependencyResult_ = s; }
    // Checks (and would repair) the native dependencies on the service's thread,
    // then runs `then(status)` there. Returns once the check has answered.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then);
    // Creates the default app on first use; any thread.
    AnalyticsApp& DefaultInstance();
    bool hasDefaultInstance() const;

    // One event as its JSON line (without the newline).
    static std::string ToJsonLine(const AnalyticsEvent& e);

  private:
    void Record(AnalyticsEvent e);

    World& world_;
    std::vector<AnalyticsEvent> events_;
    std::ofstream file_;
    std::filesystem::path filePath_;
    bool writeFailed_ = false;
    DependencyStatus dependencyResult_ = DependencyStatus::Available;
    std::string projectId_ = "dogsim";
    mutable std::mutex appMutex_;
    std::unique_ptr<AnalyticsApp> app_;
    ServiceThread thread_{"analytics"};  // last: joined before the rest goes
};

}  // namespace dog
