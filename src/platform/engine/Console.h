#pragma once
// The console: plain text lines at normal or error level, sent to stderr, an
// optional file and an in-memory capture that tests and play scripts read.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dog {

enum class LogLevel { Normal, Error };

struct LogLine {
    LogLevel level;
    std::string text;  // as given, without any prefix
};

// Thread-safe: any thread may log (the ad SDK simulators do, from their own threads).
// Stderr and the file get error lines prefixed "error: "; the capture keeps the text as given.
// The capture keeps the newest kCaptureLimit lines so a long session cannot grow it forever.
class Console {
  public:
    static constexpr std::size_t kCaptureLimit = 100'000;

    Console();  // stderr sink on, capture on
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Log(std::string_view text);    // normal level
    void Error(std::string_view text);  // error level
    // Normal level, but only the first time this exact text comes: for bad content
    // met every frame (a message nobody receives, a quest id no database knows).
    // True when the line was written.
    bool LogOnce(std::string_view text);
    template <class... A>
    bool LogOncef(fmt::format_string<A...> f, A&&... a) {
        return LogOnce(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Logf(fmt::format_string<A...> f, A&&... a) {
        Log(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    void SetStderr(bool on);  // tests turn stderr off
    // Sends every later line to `path` too (truncated first; parent directories made);
    // replaces an earlier file. False, and an error line, when it cannot be opened.
    bool OpenFile(const std::string& path);

    std::vector<LogLine> Captured() const;        // copy, oldest first
    int Count(std::string_view substring) const;  // captured lines containing it
    void ClearCapture();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dog
