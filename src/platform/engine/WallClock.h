#pragma once
// Local date and time, shiftable by tests and play scripts ("clock advance 24h").
// Headless runs use a simulated clock: a fixed start that moves with the
// simulated frames, so a run is the same whenever it happens.
#include <chrono>
#include <ctime>
#include <optional>

namespace dog {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    TimePoint Now() const {
        auto base =
            simulatedStart_ ? *simulatedStart_ + elapsed_ : std::chrono::system_clock::now();
        return std::chrono::time_point_cast<TimePoint::duration>(base + offset_);
    }
    std::tm LocalNow() const {
        std::time_t t = std::chrono::system_clock::to_time_t(Now());
        std::tm out{};
        localtime_r(&t, &out);
        return out;
    }
    void Advance(std::chrono::seconds by) { offset_ += by; }
    std::chrono::seconds offset() const { return offset_; }

    void UseSimulated(TimePoint start) { simulatedStart_ = start, elapsed_ = {}; }
    void Tick(double realSeconds) {
        elapsed_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(realSeconds));
    }

  private:
    std::optional<TimePoint> simulatedStart_;
    std::chrono::system_clock::duration elapsed_{};
    std::chrono::seconds offset_{0};
};

}  // namespace dog
