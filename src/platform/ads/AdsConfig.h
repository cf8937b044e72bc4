#pragma once
// The ad configuration file (config/ads.json): each SDK's application id or
// key and its ad units by name, and the simulated network's behaviour.
//
//   {"primary":   {"appId": "...",  "adUnits": {"NAME": "unit", ...}},
//    "secondary": {"sdkKey": "...", "network": "SimNetwork", "adUnits": {...}},
//    "simulation": {"latency": 0.5, "rewardedSeconds": 15,
//                   "fill": {"*": "fill", "secondary:banner": "no-fill", "UNIT": "fail"}}}
//
// A file that is missing, malformed or incomplete is one console error naming
// the file and the entry; the SDKs then get no id and key, and the game runs
// without ads. `world.System<AdsConfig>()`; main loop only.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/World.h"

namespace dog {

class AdsConfig : public WorldSystem {
  public:
    explicit AdsConfig(World& world) : world_(world) {}

    // Reads the file and configures PrimaryAdSdk, SecondaryAdSdk and AdStage.
    bool Load(const std::filesystem::path& file);
    // The same from text (tests); `file` names it in errors.
    bool LoadText(std::string_view text, const std::string& file);

    bool ok() const { return ok_; }
    const std::string& file() const { return file_; }
    // An ad unit of "primary" or "secondary" by its name; a missing one is a
    // console error naming the file and the entry.
    std::optional<std::string> Unit(std::string_view sdk, std::string_view name) const;

    // True when some SDK has an ad unit with this value (scripts name units by value).
    bool HasUnit(std::string_view unit) const;

  private:
    World& world_;
    bool ok_ = false;
    std::string file_ = "config/ads.json";
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> units_;
};

}  // namespace dog
