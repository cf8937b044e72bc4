#pragma once
// AnalyticsService: the game's event log. Each event is kept in memory (tests
// and the play-script `expect event` read it) and, once an output file is set,
// appended to it as one JSON line:
//   {"name":"MainMenu_Play","time":4.767}
//   {"name":"ad_impression","time":12.5,"params":[{"name":"value","value":0.0}, ...]}
// Parameters keep their order. `time` is game seconds.
//
// One per world (World::System<AnalyticsService>()); use it from the main loop.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

    // One event as its JSON line (without the newline).
    static std::string ToJsonLine(const AnalyticsEvent& e);

  private:
    void Record(AnalyticsEvent e);

    World& world_;
    std::vector<AnalyticsEvent> events_;
    std::ofstream file_;
    std::filesystem::path filePath_;
    bool writeFailed_ = false;
};

}  // namespace dog
