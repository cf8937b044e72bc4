/*
 * Turns the ads JSON into settings for the stage and both SDKs. Load fetches the file's text and
 * LoadText does the rest: it checks the document entry by entry, gathering ids and ad units on the
 * way, and hands them out only once the last check has passed. ok_ turns true at the very end, and
 * Unit answers nothing without it, so a rejected document leaves the ads off.
 */
#include "platform/ads/AdsConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/ads/AdStage.h"
#include "platform/ads/PrimaryAdSdk.h"
#include "platform/ads/SecondaryAdSdk.h"

namespace dog {

bool AdsConfig::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        file_ = file.string();
        ok_ = false;
        world_.console().Errorf("config: {} cannot be read; the game runs without ads", file_);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), file.string());
}

// ok_ and units_ are cleared before the first check, so a reload that fails also switches off the
// units of an earlier good load. Each failed check logs through `fail` and returns its false,
// which keeps it to one error per load.
bool AdsConfig::LoadText(std::string_view text, const std::string& file) {
    file_ = file;
    ok_ = false;
    units_.clear();
    auto fail = [&](const std::string& what) {
        world_.console().Errorf("config: {}: {}; the game runs without ads", file_, what);
        return false;
    };
    // With exceptions turned off here, bad syntax comes back as a discarded value, which the next
    // line tests.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    if (!doc.is_object()) return fail("the top level is not an object");
    struct Sdk {
        const char* name;
        const char* idKey;
    };
    // The ids wait here until the whole document has passed; an SDK configured inside the loop
    // would keep its id even if a later entry were rejected.
    std::map<std::string, std::string> ids;
    for (Sdk sdk : {Sdk{"primary", "appId"}, Sdk{"secondary", "sdkKey"}}) {
        auto s = doc.find(sdk.name);
        if (s == doc.end() || !s->is_object()) return fail(std::string(sdk.name) + " is missing");
        auto id = s->find(sdk.idKey);
        if (id == s->end() || !id->is_string() || id->get<std::string>().empty())
            return fail(std::string(sdk.name) + "." + sdk.idKey + " is missing or not a string");
        ids[sdk.name] = id->get<std::string>();
        auto units = s->find("adUnits");
        if (units == s->end() || !units->is_object())
            return fail(std::string(sdk.name) + ".adUnits is missing or not an object");
        for (auto& [name, value] : units->items()) {
            if (!value.is_string() || value.get<std::string>().empty())
                return fail(std::string(sdk.name) + ".adUnits." + name +
                            " is not a non-empty string");
            units_[sdk.name][name] = value.get<std::string>();
        }
    }
    if (auto sim = doc.find("simulation"); sim != doc.end()) {
        if (!sim->is_object()) return fail("simulation is not an object");
        // Both keys may be absent, and zero is accepted: a latency of 0 passes, -1 or "0.5" in
        // quotes is rejected.
        for (const char* key : {"latency", "rewardedSeconds"})
            if (auto v = sim->find(key);
                v != sim->end() && (!v->is_number() || v->get<double>() < 0))
                return fail(std::string("simulation.") + key + " is not a number of seconds >= 0");
        if (auto fill = sim->find("fill"); fill != sim->end()) {
            if (!fill->is_object()) return fail("simulation.fill is not an object");
            for (auto& [scope, v] : fill->items())
                if (!v.is_string() || (v != "fill" && v != "no-fill" && v != "fail"))
                    return fail("simulation.fill." + scope +
                                " is not \"fill\", \"no-fill\" or \"fail\"");
        }
        // Past this point nothing can fail, so the three systems are configured together or not at
        // all.
        world_.System<AdStage>().Configure(*sim);
    }
    world_.System<PrimaryAdSdk>().Configure(ids["primary"]);
    auto& secondary = world_.System<SecondaryAdSdk>();
    secondary.SetSdkKey(ids["secondary"]);
    // The network name is optional: an absent or non-string value is passed over without an error.
    if (auto n = doc["secondary"].find("network"); n != doc["secondary"].end() && n->is_string())
        secondary.SetNetworkName(n->get<std::string>());
    ok_ = true;
    return true;
}

// A failed load was already reported once, so lookups after it return empty silently. With a good
// load, each lookup of an unknown SDK or name logs its own error.
std::optional<std::string> AdsConfig::Unit(std::string_view sdk, std::string_view name) const {
    if (!ok_) return std::nullopt;
    if (auto s = units_.find(sdk); s != units_.end())
        if (auto u = s->second.find(name); u != s->second.end()) return u->second;
    world_.console().Errorf("config: {}: {}.adUnits.{} is missing; that ad is off", file_, sdk,
                            name);
    return std::nullopt;
}

}  // namespace dog

namespace dog {

bool AdsConfig::HasUnit(std::string_view unit) const {
    for (auto& [sdk, units] : units_)
        for (auto& [name, value] : units)
            if (value == unit) return true;
    return false;
}

}  // namespace dog
