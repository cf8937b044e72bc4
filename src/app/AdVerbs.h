#pragma once
// The play-script ad verbs: the simulated ad network (fill, latency, failures)
// and what a player does to the ad on screen.
//
//   ads fill on|off [SCOPE]    ads fail-load [SCOPE]    ads latency SECONDS
//   ads reward | ads close | ads fail-show | ads click | ads paid VALUE
//   ads report on-time|after-close [SECONDS]|twice|never   how SDKs report rewards
//   ads threads own|foreign|caller                       where SDKs raise events
//   expect ad SCOPE shown|hidden
//
// SCOPE is a format (banner, mrec, interstitial, rewarded, appopen), an SDK
// (primary, secondary), both ("secondary:banner") or one ad unit; none means
// every load. `ads reward` keeps watching the rewarded ad on screen until it
// has earned its reward (game frames pass, as in `wait`); the ad then stays up
// until `ads close`.
#include <string>

namespace dog {

class App;
class PlayVerbs;

// Puts "ads" on the table (over the stand-in) and teaches "expect" the word "ad".
void AddAdVerbs(PlayVerbs& verbs);

struct AdsCommand {
    std::string action;  // fill, fail-load, latency, reward, close, fail-show, click, paid,
                         // report, threads
    bool on = true;      // fill on|off
    std::string scope;   // fill, fail-load; expect ad; the mode of report and threads
    double value = 0;    // latency seconds, paid revenue, report after-close delay
};

// Carries the command out; false with `why` when nothing on screen fits.
bool RunAds(App& app, const AdsCommand& c, std::string* why);
// What `expect ad SCOPE shown|hidden` finds: "shown" or "hidden"; false with
// `why` for a scope that names nothing.
bool AdShownState(App& app, const std::string& scope, std::string* state, std::string* why);

}  // namespace dog
