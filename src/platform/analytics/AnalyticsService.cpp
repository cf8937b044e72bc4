/*
 * Records game events in memory and, when a file is open, as JSON lines, and answers the start-up
 * dependency check. Both LogEvent forms end in Record, which writes the line first and then stores
 * the event. LoadConfig sets the project id and the check's result, so it belongs before
 * CheckAndFixDependenciesAsync and DefaultInstance, which each copy what they need when called.
 */
#include "platform/analytics/AnalyticsService.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace dog {

namespace {
// ParseDependencyStatus searches only this table, so a new enumerator must be added here as well
// as to the name switch.
constexpr DependencyStatus kStatuses[] = {DependencyStatus::Available,
                                          DependencyStatus::UnavailableDisabled,
                                          DependencyStatus::UnavailableInvalid,
                                          DependencyStatus::UnavailableMissing,
                                          DependencyStatus::UnavailablePermission,
                                          DependencyStatus::UnavailableUpdaterequired,
                                          DependencyStatus::UnavailableUpdating,
                                          DependencyStatus::UnavailableOther};
}  // namespace

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
    // The match is exact and case-sensitive: "Available" parses, "available" gives nullopt.
    for (DependencyStatus s : kStatuses)
        if (name == DependencyStatusName(s)) return s;
    return std::nullopt;
}

bool AnalyticsService::LoadConfig(const std::filesystem::path& file) {
    // Returns false so that each failed check can log, mark the result invalid and leave in one
    // statement.
    auto fail = [&](const std::string& what) {
        world_.console().Errorf("config: {}: {}; the analytics check will fail", file.string(),
                                what);
        dependencyResult_ = DependencyStatus::UnavailableInvalid;
        return false;
    };
    std::ifstream in(file);
    if (!in) return fail("cannot be read");
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    auto project = doc.find("projectId");
    if (project == doc.end() || !project->is_string() || project->get<std::string>().empty())
        return fail("projectId is missing or not a string");
    // Stored before the status is read, so a bad dependencyStatus still leaves the new project id
    // in place.
    projectId_ = project->get<std::string>();
    // This entry is optional; without it the result set earlier stands.
    if (auto st = doc.find("dependencyStatus"); st != doc.end()) {
        auto parsed =
            st->is_string() ? ParseDependencyStatus(st->get<std::string>()) : std::nullopt;
        if (!parsed)
            return fail("dependencyStatus is not a dependency status (e.g. \"Available\")");
        dependencyResult_ = *parsed;
    }
    return true;
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> then) {
    // Copied on the calling thread, so a later SetDependencyResult does not change a check already
    // posted.
    const DependencyStatus found = dependencyResult_;
    thread_.Post([then = std::move(then), found] {
        if (then) then(found);
    });
}

AnalyticsApp& AnalyticsService::DefaultInstance() {
    std::lock_guard lock(appMutex_);
    // Created under the lock, so simultaneous first calls share one app. The project id is copied
    // at that moment; a later LoadConfig does not reach an existing app.
    if (!app_) app_ = std::make_unique<AnalyticsApp>(AnalyticsApp{projectId_});
    return *app_;
}

bool AnalyticsService::hasDefaultInstance() const {
    std::lock_guard lock(appMutex_);
    return app_ != nullptr;
}

void AnalyticsService::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
    Record(AnalyticsEvent{std::string(name), std::move(params), world_.time().time()});
}

// Scans the whole list; events already trimmed from memory are not counted.
int AnalyticsService::Count(std::string_view name) const {
    int n = 0;
    for (auto& e : events_)
        if (e.name == name) ++n;
    return n;
}

bool AnalyticsService::SetOutputFile(const std::filesystem::path& path) {
    file_.close();
    filePath_ = path;
    // A write failure on the previous file must not silence the new one.
    writeFailed_ = false;
    // The error code keeps create_directories from throwing; a missing folder then shows up as a
    // failed open below.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        world_.console().Errorf(
            "analytics: cannot open '{}' for writing; events are kept in memory only",
            path.string());
        return false;
    }
    return true;
}

std::string AnalyticsService::ToJsonLine(const AnalyticsEvent& e) {
    // The ordered type keeps keys as inserted, name before time; the plain json type would sort
    // them.
    nlohmann::ordered_json j;
    j["name"] = e.name;
    j["time"] = e.time;
    if (!e.params.empty()) {
        auto list = nlohmann::ordered_json::array();
        for (auto& p : e.params) {
            nlohmann::ordered_json entry;
            entry["name"] = p.name;
            // The variant's held type decides the JSON type: text becomes a string, a double a
            // number.
            std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
            list.push_back(std::move(entry));
        }
        j["params"] = std::move(list);
    }
    // Replace, not throw, on text that is not UTF-8: an event name must never stop play.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::Record(AnalyticsEvent e) {
    // The file comes first because the event is moved into the list at the end.
    if (file_.is_open() && !writeFailed_) {
        // Flushed per line so a killed run keeps everything logged so far.
        file_ << ToJsonLine(e) << '\n' << std::flush;
        if (!file_) {
            // Stops further attempts, so a full disk gives one console error rather than one per
            // event.
            writeFailed_ = true;
            world_.console().Errorf(
                "analytics: writing '{}' failed; later events are kept in memory only",
                filePath_.string());
        }
    }
    // Drops the oldest tenth at once: at 100,000 events 10,000 go, and the push leaves 90,001.
    // Erasing from the front shifts the rest, so this cost comes once per 10,000 events instead of
    // on each one.
    if (events_.size() >= kMemoryLimit)
        events_.erase(events_.begin(), events_.begin() + kMemoryLimit / 10);
    events_.push_back(std::move(e));
}

}  // namespace dog
