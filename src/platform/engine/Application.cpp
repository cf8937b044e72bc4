/*
 * Checks links against a configured list and starts xdg-open as a child process for those that
 * pass, and holds the session's quit and pause flags. OpenUrl asks Refusal first, records an
 * accepted link, then calls Launch unless the world is headless. Child pids collect in children_
 * until AfterFrame, WaitForLinkOpeners or the destructor waits on them.
 */
#include "platform/engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace dog {
namespace {

// For console lines: a refused link may hold anything.
std::string Printable(std::string_view s) {
    std::string out;
    // Only the first 200 bytes are kept; a longer text is marked with dots.
    for (char c : s.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 200) out += "...";
    return out;
}

std::string LowerScheme(std::string_view url) {
    // Without a colon, find gives npos and the whole text is taken; Refusal has ruled that out
    // before it calls this.
    std::string s(url.substr(0, url.find(':')));
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Application::~Application() {
    // WNOHANG keeps shutdown from blocking on an opener that is still running.
    for (pid_t pid : children_) waitpid(pid, nullptr, WNOHANG);
}

void Application::Quit() {
    if (!quitRequested_) world_.console().Log("Application: quit requested");
    quitRequested_ = true;
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    world_.SetAppPaused(paused);
}

// The first failing check gives the reason, and an empty string means allowed, so a new check must
// return some text to refuse a link.
std::string Application::Refusal(std::string_view url) const {
    if (url.empty()) return "the link is empty";
    if (std::any_of(url.begin(), url.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return "the link holds control characters";
    if (url.find(':') == std::string_view::npos) return "the link has no scheme";
    std::string scheme = LowerScheme(url);
    auto listed = [this](std::string_view u) {
        return std::find(allowed_.begin(), allowed_.end(), u) != allowed_.end();
    };
    if (scheme == "http" || scheme == "https") {
        if (url.substr(scheme.size(), 3) != "://")
            return "an http link needs '//' after the scheme";
        // Only the scheme test ignores case; the link itself must equal a list entry exactly.
        return listed(url) ? "" : "it is not in the configured list of links";
    }
    if (scheme == "mailto") {
        // The address must be configured; the subject and body are the game's own text.
        return listed(url) || listed(url.substr(0, url.find('?')))
                   ? ""
                   : "its address is not in the configured list of links";
    }
    return "only http, https and mailto links are opened, not '" + Printable(scheme) + ":'";
}

bool Application::OpenUrl(std::string_view url) {
    std::string why = Refusal(url);
    if (!why.empty()) {
        world_.console().Logf("OpenUrl: refused '{}': {}", Printable(url), why);
        return false;
    }
    // Recorded before the launch, so the link stays in opened_ even if xdg-open cannot be started.
    opened_.emplace_back(url);
    if (world_.headless()) {
        world_.console().Logf("OpenUrl: {} (headless: recorded, not opened)", opened_.back());
        return true;
    }
    return Launch(opened_.back());
}

// xdg-open with the link as its one argument: no shell ever sees the text.
bool Application::Launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // argv needs writable char pointers, hence the local copies.
    std::string program = "xdg-open", arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so rc is what strerror gets, not errno.
    if (rc != 0) {
        world_.console().Logf("OpenUrl: could not start xdg-open for '{}': {}", url,
                              std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    world_.console().Logf("OpenUrl: {}", url);
    return true;
}

void Application::WaitForLinkOpeners() {
    // A wait cut short by a signal is tried again; any other error ends the loop for that pid.
    for (pid_t pid : children_)
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    children_.clear();
}

void Application::AfterFrame(float) {
    // waitpid gives 0 while the child still runs. The pid (now reaped) or -1 drops the entry, so a
    // finished pid is not waited on again.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace dog
