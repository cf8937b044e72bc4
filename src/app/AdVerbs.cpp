/*
 * Turns the script's ads lines into calls on the world's AdStage and gives the expect verb an ad
 * form. Parsing stores the action in the Command's name, the scope or mode in path and the number
 * in seconds; running copies these into an AdsCommand for RunAds. RunAds and AdShownState return
 * false with a reason in why, which the run steps pass to ScriptRunner::Stop. AddAdVerbs needs the
 * core expect verb in the table beforehand, because it wraps that definition.
 */
#include "app/AdVerbs.h"

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/PlayVerbs.h"
#include "app/ScriptRunner.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/AdsConfig.h"

namespace dog {

namespace {

// A scope a script writes must name something: a format, an SDK, both, or a
// configured ad unit (a typo would otherwise be a rule that never applies).
bool CheckScope(App& app, const std::string& text, AdScope* out, std::string* why) {
    AdScope s = AdScope::Parse(text);
    if (!s.sdk.empty() && s.sdk != "primary" && s.sdk != "secondary") {
        *why = "'" + s.sdk + "' is not an ad SDK (primary, secondary)";
        return false;
    }
    if (!s.unit.empty() && !app.world().System<AdsConfig>().HasUnit(s.unit)) {
        *why = "'" + s.unit +
               "' is neither an ad format (banner, mrec, interstitial, rewarded, appopen), an SDK "
               "(primary, secondary) nor an ad unit of " +
               app.world().System<AdsConfig>().file();
        return false;
    }
    *out = std::move(s);
    return true;
}

}  // namespace

bool RunAds(App& app, const AdsCommand& c, std::string* why) {
    World& world = app.world();
    AdStage& stage = world.System<AdStage>();
    if (c.action == "fill" || c.action == "fail-load") {
        AdScope scope;
        if (!CheckScope(app, c.scope, &scope, why)) return false;
        // fail-load is tested first, so c.on counts for fill only: on gives Fill, off gives
        // NoFill.
        stage.SetFill(scope, c.action == "fail-load" ? AdFill::Fail
                             : c.on                  ? AdFill::Fill
                                                     : AdFill::NoFill);
        return true;
    }
    if (c.action == "latency") {
        stage.SetLatency(c.value);
        return true;
    }
    if (c.action == "fail-show") {
        stage.FailNextShow();
        return true;
    }
    if (c.action == "report") {
        AdFaults& f = stage.faults();
        f.reward = c.scope == "after-close" ? RewardReport::AfterClose
                   : c.scope == "twice"     ? RewardReport::Twice
                   : c.scope == "never"     ? RewardReport::Never
                                            : RewardReport::OnTime;
        // The delay is overwritten by every report command, so a new report line also replaces the
        // delay of an earlier one.
        f.rewardDelay = c.value;
        return true;
    }
    if (c.action == "threads") {
        stage.faults().threads = c.scope == "foreign"  ? EventThread::Foreign
                                 : c.scope == "caller" ? EventThread::Caller
                                                       : EventThread::Own;
        return true;
    }
    if (c.action == "reward") {
        // Watching to the end is what earns it: frames pass until the ad says so.
        const StagedAd* ad = stage.fullScreen();
        if (!ad || ad->format != AdFormat::Rewarded) {
            *why = ad ? std::string("the ad on screen is ") + AdFormatName(ad->format) +
                            ", not rewarded"
                      : "no rewarded ad is on screen";
            return false;
        }
        // The id is kept instead of the pointer, because the ad can leave the stage while frames
        // pass; Find looks it up afresh in each round.
        const int id = ad->id;
        // The loop may run for the ad's reward time plus one second, so a reward that stays out
        // cannot hold the script forever. With 5 reward seconds at 60 frames per second that is 6
        // * 60 + 1, about 361 frames; the final 1 makes up for the cast rounding down.
        const long limit = static_cast<long>((ad->rewardSeconds + 1.0) / app.frameSeconds()) + 1;
        for (long i = 0; i < limit && !app.quitRequested(); ++i) {
            const StagedAd* now = stage.Find(id);
            if (!now) {
                *why = "the rewarded ad left the screen before its reward";
                return false;
            }
            // Tested before stepping, so an ad that has already earned its reward costs no frame
            // in this loop.
            if (now->rewardGiven) break;
            app.StepFrame();
        }
        app.StepFrame();  // the SDK's reward notice reaches the main loop
        return true;
    }
    // The parser's word list leaves close, click and paid at this point, so the last branch means
    // paid.
    AdAction action = c.action == "close"   ? AdAction::Close
                      : c.action == "click" ? AdAction::Click
                                            : AdAction::Paid;
    return stage.Act(action, c.value, why);
}

bool AdShownState(App& app, const std::string& scope, std::string* state, std::string* why) {
    AdScope s;
    // Without this check a misspelt scope could read as hidden, and an expectation of hidden would
    // then pass by mistake.
    if (!CheckScope(app, scope, &s, why)) return false;
    *state = app.world().System<AdStage>().Showing(s) ? "shown" : "hidden";
    return true;
}

void AddAdVerbs(PlayVerbs& verbs) {
    verbs.Add(
        {"ads",
         "ads fill on|off [SCOPE] | ads fail-load [SCOPE] | ads latency SECONDS | ads reward "
         "| ads close | ads fail-show | ads click | ads paid VALUE | ads report "
         "on-time|after-close [SECONDS]|twice|never | ads threads own|foreign|caller",
         [](ScriptLine& l, Command& c) {
             c.name = l.OneOf("an ads action", {"fill", "fail-load", "latency", "reward", "close",
                                                "fail-show", "click", "paid", "report", "threads"});
             c.verb = "ads " + c.name;
             if (c.name == "fill") c.on = l.OneOf("on or off", {"on", "off"}) == "on";
             if ((c.name == "fill" || c.name == "fail-load") && !l.AtEnd())
                 c.path = l.Word("an ad format, SDK or unit");
             if (c.name == "latency") {
                 c.seconds = WaitSeconds(l.Number("seconds"), "latency");
             }
             if (c.name == "paid") c.seconds = l.Number("a revenue value");
             // How the SDKs report rewards, and from which thread (faults).
             if (c.name == "report") {
                 c.path = l.OneOf("a reward report", {"on-time", "after-close", "twice", "never"});
                 if (c.path == "after-close" && !l.AtEnd()) {
                     c.seconds = WaitSeconds(l.Number("seconds after the close"), "after-close");
                 }
             }
             if (c.name == "threads")
                 c.path = l.OneOf("an event thread", {"own", "foreign", "caller"});
         },
         [](ScriptRunner& r, const Command& c) {
             // What acts on the screen needs a game; the network may be set up before.
             if (c.name == "reward" || c.name == "close" || c.name == "click" || c.name == "paid")
                 r.RequireStarted(c);
             std::string why;
             // The braces fill AdsCommand by position: name to action, on to on, path to scope,
             // seconds to value. Reordering the struct's fields would mix these up.
             if (!RunAds(r.app(), AdsCommand{c.name, c.on, c.path, c.seconds}, &why))
                 r.Stop(c.verb + ": " + why);
         }});

    // "expect ad FORMAT shown|hidden" beside the app's own expectations.
    const VerbDef* core = verbs.Find("expect");
    if (!core) return;
    // A copy, with parse and run captured by value below, so the new verb does not lean on the
    // table entry core points to once Add changes the table.
    VerbDef expect = *core;
    expect.help = core->help + " | expect ad FORMAT shown|hidden";
    auto parse = core->parse;
    auto run = core->run;
    expect.parse = [parse](ScriptLine& l, Command& c) {
        // Anything but a bare ad goes to the core parser, a quoted "ad" included; Peek leaves the
        // word in place for it.
        if (l.AtEnd() || l.Peek().quoted || l.Peek().text != "ad") return parse(l, c);
        l.Take("ad");
        l.SetUsage("usage: expect ad FORMAT shown|hidden");
        // This verb text is the mark by which run tells the ad form from the core ones, so both
        // places must agree.
        c.verb = "expect ad";
        c.path = l.Word("an ad format");
        c.on = l.OneOf("shown or hidden", {"shown", "hidden"}) == "shown";
    };
    expect.run = [run](ScriptRunner& r, const Command& c) {
        if (c.verb != "expect ad") return run(r, c);
        std::string state, why;
        if (!AdShownState(r.app(), c.path, &state, &why)) r.Stop(why);
        const char* want = c.on ? "shown" : "hidden";
        r.Check(c, state == want, "ad " + c.path + " " + want, "it " + state);
    };
    verbs.Add(std::move(expect));
}

}  // namespace dog
