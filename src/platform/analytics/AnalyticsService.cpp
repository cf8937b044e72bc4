#include "platform/analytics/AnalyticsService.h"

#include <nlohmann/json.hpp>
#include <system_error>

namespace dog {

void AnalyticsService::LogEvent(std::string_view name) {
    LogEvent(name, {});
}

void AnalyticsService::LogEvent(std::string_view name, std::vector<AnalyticsParam> params) {
    Record(AnalyticsEvent{std::string(name), std::move(params), world_.time().time()});
}

int AnalyticsService::Count(std::string_view name) const {
    int n = 0;
    for (auto& e : events_)
        if (e.name == name) ++n;
    return n;
}

bool AnalyticsService::SetOutputFile(const std::filesystem::path& path) {
    file_.close();
    filePath_ = path;
    writeFailed_ = false;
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
    nlohmann::ordered_json j;
    j["name"] = e.name;
    j["time"] = e.time;
    if (!e.params.empty()) {
        auto list = nlohmann::ordered_json::array();
        for (auto& p : e.params) {
            nlohmann::ordered_json entry;
            entry["name"] = p.name;
            std::visit([&](const auto& v) { entry["value"] = v; }, p.value);
            list.push_back(std::move(entry));
        }
        j["params"] = std::move(list);
    }
    // Replace, not throw, on text that is not UTF-8: an event name must never stop play.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsService::Record(AnalyticsEvent e) {
    if (file_.is_open() && !writeFailed_) {
        // Flushed per line so a killed run keeps everything logged so far.
        file_ << ToJsonLine(e) << '\n' << std::flush;
        if (!file_) {
            writeFailed_ = true;
            world_.console().Errorf(
                "analytics: writing '{}' failed; later events are kept in memory only",
                filePath_.string());
        }
    }
    if (events_.size() >= kMemoryLimit)
        events_.erase(events_.begin(), events_.begin() + kMemoryLimit / 10);
    events_.push_back(std::move(e));
}

}  // namespace dog
