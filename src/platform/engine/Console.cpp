#include "platform/engine/Console.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>

namespace dog {
namespace {

// Text as given plus a newline; error lines get "error: " so they stand out in a terminal or log.
class PlainFormatter final : public spdlog::formatter {
  public:
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        if (msg.level == spdlog::level::err) {
            constexpr std::string_view prefix = "error: ";
            dest.append(prefix.data(), prefix.data() + prefix.size());
        }
        dest.append(msg.payload.data(), msg.payload.data() + msg.payload.size());
        dest.push_back('\n');
    }
    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<PlainFormatter>();
    }
};

// Keeps lines in memory; base_sink's mutex guards them for readers as well as the logger.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    std::vector<LogLine> Lines() {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }
    int Count(std::string_view substring) {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
            return l.text.find(substring) != std::string::npos;
        }));
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (lines_.size() == Console::kCaptureLimit) {
            lines_.pop_front();
        }
        lines_.push_back({msg.level == spdlog::level::err ? LogLevel::Error : LogLevel::Normal,
                          std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

  private:
    std::deque<LogLine> lines_;
};

template <class Sink>
std::shared_ptr<Sink> WithPlainFormat(std::shared_ptr<Sink> sink) {
    sink->set_formatter(std::make_unique<PlainFormatter>());
    return sink;
}

}  // namespace

// The logger writes to one distributing sink, so sinks can be added and removed while
// other threads log (dist_sink locks around both).
struct Console::Impl {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> stderrSink =
        WithPlainFormat(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
    std::shared_ptr<spdlog::sinks::dist_sink_mt> dist =
        std::make_shared<spdlog::sinks::dist_sink_mt>(
            std::vector<spdlog::sink_ptr>{stderrSink, capture});
    // Not registered with spdlog's global registry: several consoles may live at once (tests).
    spdlog::logger logger{"dogsim", dist};
    std::mutex fileMutex;  // guards file
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> file;
    std::mutex onceMutex;  // guards once
    std::set<std::string, std::less<>> once;

    Impl() {
        logger.set_level(spdlog::level::trace);
        // Every line reaches the file at once, so a killed process leaves its log behind.
        logger.flush_on(spdlog::level::trace);
    }
};

Console::Console() : impl_(std::make_unique<Impl>()) {}
Console::~Console() = default;

void Console::Log(std::string_view text) {
    impl_->logger.log(spdlog::level::info, spdlog::string_view_t(text.data(), text.size()));
}

bool Console::LogOnce(std::string_view text) {
    {
        std::lock_guard lock(impl_->onceMutex);
        if (!impl_->once.emplace(text).second) return false;
    }
    Log(text);
    return true;
}

void Console::Error(std::string_view text) {
    impl_->logger.log(spdlog::level::err, spdlog::string_view_t(text.data(), text.size()));
}

void Console::SetStderr(bool on) {
    impl_->stderrSink->set_level(on ? spdlog::level::trace : spdlog::level::off);
}

bool Console::OpenFile(const std::string& path) {
    std::shared_ptr<spdlog::sinks::basic_file_sink_mt> sink;
    try {
        sink = WithPlainFormat(std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true));
    } catch (const spdlog::spdlog_ex& e) {
        Errorf("cannot open log file {}: {}", path, e.what());
        return false;
    }
    std::lock_guard lock(impl_->fileMutex);
    if (impl_->file) {
        impl_->dist->remove_sink(impl_->file);
    }
    impl_->file = sink;
    impl_->dist->add_sink(sink);
    return true;
}

std::vector<LogLine> Console::Captured() const {
    return impl_->capture->Lines();
}

int Console::Count(std::string_view substring) const {
    return impl_->capture->Count(substring);
}

void Console::ClearCapture() {
    impl_->capture->Clear();
}

}  // namespace dog
