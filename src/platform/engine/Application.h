#pragma once
// Application services: quit, opening links, network reachability, platform
// kind and the paused state: `world.System<Application>()`.
//
// Links: only http, https and mailto URLs that the configuration lists are
// opened, with xdg-open started directly (no shell); a headless world records
// them instead. A mailto link may carry any query ("?subject=...") after an
// allowed "mailto:address". Everything else is refused with a console line.
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"

namespace dog {

enum class NetReach { NotReachable, Carrier, Wifi };
enum class PlatformKind { Desktop, Android };

class Application : public WorldSystem {
  public:
    explicit Application(World& world) : world_(world) {}
    ~Application() override;

    // The window or the script runner ends the session after the step.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // True when the link was opened (or recorded, headless).
    bool OpenUrl(std::string_view url);
    void SetAllowedUrls(std::vector<std::string> urls) { allowed_ = std::move(urls); }
    const std::vector<std::string>& allowedUrls() const { return allowed_; }
    // Every link accepted so far, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }

    NetReach reachability() const { return reach_; }
    void SetReachability(NetReach r) { reach_ = r; }
    PlatformKind platform() const { return platform_; }
    void SetPlatform(PlatformKind p) { platform_ = p; }

    // Pausing tells every live component (OnAppPause) once per change.
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    void AfterFrame(float dt) override;  // reaps finished link openers
    // Blocks until every started link opener has exited (shutdown, tests).
    void WaitForLinkOpeners();

  private:
    // Empty when allowed, else why not.
    std::string Refusal(std::string_view url) const;
    bool Launch(const std::string& url);

    World& world_;
    std::vector<std::string> allowed_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
    NetReach reach_ = NetReach::Wifi;
    PlatformKind platform_ = PlatformKind::Desktop;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace dog
