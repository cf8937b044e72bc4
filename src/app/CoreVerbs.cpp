// The app's own play-script verbs, on the verb table.
#include <sstream>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/PlayVerbs.h"
#include "app/ScriptRunner.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"

namespace dog {

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Longest `wait` or `within`: an hour of play is 216,000 frames at 60 fps; more is a typo
// (1e15) that would hang the run, or past what a frame count holds (1e300).
constexpr double kMaxWaitSeconds = 3600;
// Longest single `clock advance`: ten years; the sum of them is held to a hundred years, far
// inside what the clock's nanosecond count holds.
constexpr double kMaxClockAdvanceSeconds = 3650.0 * 86400;
// The LL matters: 100 * 365 * 86400 is 3,153,600,000, which is more than a 32-bit int can hold.
constexpr std::chrono::seconds kMaxClockOffset{100LL * 365 * 86400};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Only the form of the destination is settled here. Objects are looked up when the command runs,
// since the scene may not hold them yet when the script is read.
void ParseMove(ScriptLine& l, Command& c) {
    c.path = l.Word("the object to move");
    l.OneOf("to", {"to"});
    const ScriptToken& to = l.Take("where to");
    // A comma marks a position, but only in an unquoted word. An object whose path contains a
    // comma can still be named by quoting it.
    if (!to.quoted && to.text.find(',') != std::string::npos) {
        std::vector<float> xyz;
        std::stringstream parts(to.text);
        bool ok = true;
        for (std::string part; ok && std::getline(parts, part, ',');) {
            auto v = ParseScriptNumber(part);
            ok = v.has_value();
            if (ok) xyz.push_back(static_cast<float>(*v));
        }
        // Splitting on commas drops an empty last part, so "1,2,3," also yields three numbers. The
        // test for a final comma is what rejects it.
        if (!ok || xyz.size() != 3 || to.text.back() == ',')
            throw ScriptLineError("'" + to.text +
                                  "' is not a position (X,Y,Z: three numbers, no spaces)");
        c.toPosition = glm::vec3(xyz[0], xyz[1], xyz[2]);
    } else {
        c.toPath = to.text;
    }
}

// The word after expect selects the form, and each form sets its own usage line before reading on,
// so a mistake later in the line is explained with that form alone.
void ParseExpect(ScriptLine& l, Command& c) {
    auto usage = [&](const char* u) { l.SetUsage(std::string("usage: ") + u); };
    std::string what = l.OneOf("what to expect", {"scene", "store", "active", "inactive", "text",
                                                  "field", "event", "log", "sound", "cursor"});
    // The form becomes part of the verb, giving for example "expect store". RunExpect chooses its
    // branch by this text, so the two functions must agree on it.
    c.verb = "expect " + what;
    if (what == "cursor") {
        usage("expect cursor locked|free");
        c.name = l.OneOf("a cursor state", {"locked", "free"});
    } else if (what == "scene") {
        usage("expect scene NAME");
        c.name = l.Word("a scene");
    } else if (what == "store") {
        usage("expect store KEY OP VALUE|absent");
        c.name = l.Word("a store key");
        c.op = l.Op();
        // This is the only form that deals with an absent value. A missing key has no order, so
        // only equality and inequality make sense for it, and the other operators are refused
        // while the script is read.
        c.value = ParseExpectedValue(l.Take("a value"), true);
        if (c.value.kind == ScriptValue::Kind::Absent && c.op != CompareOp::Eq &&
            c.op != CompareOp::Ne)
            throw ScriptLineError("absent compares only with == or !=");
    } else if (what == "active" || what == "inactive") {
        usage(what == "active" ? "expect active PATH" : "expect inactive PATH");
        c.path = l.Word("an object path");
    } else if (what == "text") {
        usage("expect text PATH == \"TEXT\"");
        c.path = l.Word("an object path");
        c.op = l.Op();
        const ScriptToken& t = l.Take("the text");
        // The text is kept as a string whatever it looks like, so 12 here means the characters and
        // not the number.
        c.value = {ScriptValue::Kind::String, t.text};
    } else if (what == "field") {
        usage("expect field [PATH:]TYPE.FIELD OP VALUE");
        c.member = ParseMemberRef(l.Word("TYPE.FIELD"), "FIELD");
        c.op = l.Op();
        c.value = ParseExpectedValue(l.Take("a value"), false);
    } else {
        usage(what == "event" ? "expect event \"NAME\" [count N]"
              : what == "log" ? "expect log \"TEXT\" [count N]"
                              : "expect sound CLIP [count N]");
        // The three counting forms share one layout, a name and an optional count, and differ only
        // in what the name is called in messages.
        c.name = l.Word(what == "event" ? "an event name"
                        : what == "log" ? "the text"
                                        : "a clip name");
        c.count = l.Count();
    }
}

// Each branch gathers the actual state and leaves the verdict to the runner. The last branch has
// no test of its own and takes whatever is left, which is sound, so a new form needs its branch
// placed before it.
void RunExpect(ScriptRunner& r, const Command& c) {
    World& world = r.app().world();
    if (c.verb == "expect scene") {
        r.RequireStarted(c);
        r.Check(c, world.sceneName() == c.name, "scene " + c.name, "scene " + world.sceneName());
    } else if (c.verb == "expect store") {
        r.ExpectStore(c);
    } else if (c.verb == "expect active" || c.verb == "expect inactive") {
        r.RequireStarted(c);
        bool want = c.verb == "expect active";
        SceneObject* o = world.FindByPath(c.path, true);
        std::string expected = c.path + (want ? " active" : " inactive");
        // A missing object fails both forms. In particular, "expect inactive" is not satisfied by
        // an object that does not exist, so a mistyped path cannot pass.
        if (!o) return r.Check(c, false, expected, "no object at that path");
        bool active = o->activeInHierarchy();
        r.Check(c, active == want, expected, active ? "it active" : "it inactive");
    } else if (c.verb == "expect cursor") {
        // Locked is hidden and held in the window; free is shown and loose.
        r.RequireStarted(c);
        const Input& in = world.System<Input>();
        // Two flags are folded into one phrase, and only two of the four combinations can match. A
        // cursor that is locked but still shown reads "locked and shown", which fails both
        // expectations and tells the reader why.
        std::string now = in.cursorLocked() ? "locked" : "free";
        now += in.cursorVisible() ? " and shown" : " and hidden";
        r.Check(c, now == (c.name == "locked" ? "locked and hidden" : "free and shown"),
                "cursor " + c.name, "cursor " + now);
    } else if (c.verb == "expect text") {
        r.ExpectText(c);
    } else if (c.verb == "expect field") {
        r.ExpectField(c);
    } else if (c.verb == "expect event") {
        r.ExpectCount(c, world.System<AnalyticsService>().Count(c.name), "event " + Quoted(c.name));
    } else if (c.verb == "expect log") {
        r.ExpectCount(c, r.app().console().Count(c.name), "log " + Quoted(c.name));
    } else {
        r.ExpectCount(c, world.System<AudioSystem>().PlayCount(c.name), "sound " + c.name);
    }
}

}  // namespace

// Zero and exactly 3600 are both accepted. The what argument is the script word being read, so the
// error points at wait or within.
double WaitSeconds(double s, const char* what) {
    if (s < 0) throw ScriptLineError(std::string(what) + ": seconds cannot be negative");
    if (s > kMaxWaitSeconds)
        throw ScriptLineError(std::string(what) + ": at most 3600 seconds at a time");
    return s;
}

// Each entry holds a name, a help line, a parse step and a run step. Parsing fills in a Command
// and reports mistakes in the script without touching the game, while running acts on the game
// through the ScriptRunner. Anything that depends on the live game, such as which buttons exist,
// therefore has to be checked in the run step.
void AddCoreVerbs(PlayVerbs& verbs) {
    verbs.Add(
        {"start", "start [SCENE]",
         [](ScriptLine& l, Command& c) { c.name = l.AtEnd() ? "Firstloading" : l.Word("a scene"); },
         [](ScriptRunner& r, const Command& c) { r.Start(c); }});
    verbs.Add({"wait", "wait SECONDS",
               [](ScriptLine& l, Command& c) {
                   c.seconds = WaitSeconds(l.Number("seconds to wait"), "wait");
               },
               [](ScriptRunner& r, const Command& c) { r.Wait(c); }});
    verbs.Add({"wait-until", "wait-until scene NAME [within SECONDS]",
               [](ScriptLine& l, Command& c) {
                   l.OneOf("what to wait for", {"scene"});
                   c.name = l.Word("a scene");
                   // The limit used when the line has no within part. It is set first and then
                   // overwritten if one is given.
                   c.seconds = 30;
                   if (!l.AtEnd()) {
                       l.OneOf("within", {"within"});
                       c.seconds = WaitSeconds(l.Number("seconds"), "within");
                   }
               },
               [](ScriptRunner& r, const Command& c) { r.WaitUntilScene(c); }});
    verbs.Add({"tap", "tap PATH",
               [](ScriptLine& l, Command& c) { c.path = l.Word("an object path"); },
               [](ScriptRunner& r, const Command& c) { r.Tap(c); }});
    verbs.Add({"call", "call [PATH:]TYPE.OP [ARG]",
               [](ScriptLine& l, Command& c) {
                   c.member = ParseMemberRef(l.Word("TYPE.OP"), "OP");
                   // The argument is optional. Without one, c.value keeps the state it had in the
                   // fresh command.
                   if (!l.AtEnd()) c.value = ParseCallArgument(l.Take("an argument"));
               },
               [](ScriptRunner& r, const Command& c) { r.Call(c); }});
    verbs.Add({"touch", "touch axis NAME VALUE | touch hold|release NAME",
               [](ScriptLine& l, Command& c) {
                   std::string what = l.OneOf("axis, hold or release", {"axis", "hold", "release"});
                   c.verb = "touch " + what;
                   c.name = l.Word("a touch control name");
                   // Only an axis carries a value. Hold and release are complete with the
                   // control's name.
                   if (what == "axis") {
                       c.value.kind = ScriptValue::Kind::Float;
                       c.value.f = l.Number("an axis value");
                   }
               },
               [](ScriptRunner& r, const Command& c) { r.Touch(c); }});
    for (const char* device : {"key", "button"}) {
        // Compared as a string_view because comparing two char pointers would compare addresses
        // and not the letters.
        const bool key = std::string_view(device) == "key";
        // The lambdas capture key by value because they are stored in the table and run long after
        // this loop has ended.
        verbs.Add({device, key ? "key down|up NAME" : "button down|up NAME",
                   [key](ScriptLine& l, Command& c) {
                       c.on = l.OneOf("down or up", {"down", "up"}) == "down";
                       c.name = l.Word(key ? "a key name" : "a button name");
                       // Buttons depend on what the game maps, so those are checked when run.
                       if (key && !Input::IsKeyName(c.name))
                           throw ScriptLineError("there is no key '" + c.name +
                                                 "' (keys: " + Joined(Input::KeyNames()) + ")");
                   },
                   [key](ScriptRunner& r, const Command& c) {
                       Input& input = r.app().world().System<Input>();
                       if (key) return input.SetKey(c.name, c.on);
                       // The name is looked up in the live input map, and an unknown one is
                       // reported together with the names that would have worked.
                       if (!input.HasButton(c.name))
                           r.Stop("there is no button '" + c.name +
                                  "' (buttons: " + Joined(input.ButtonNames()) + ")");
                       input.SetButton(c.name, c.on);
                   }});
    }
    verbs.Add({"move", "move PATH|tag:TAG to PATH|tag:TAG|X,Y,Z", ParseMove,
               [](ScriptRunner& r, const Command& c) { r.Move(c); }});
    // A stand-in until the ad subsystem registers its own "ads" verb.
    verbs.Add(
        {"ads", "ads fill on|off [FORMAT] | ads reward | ads close | ads fail-show",
         [](ScriptLine& l, Command& c) {
             // The whole syntax is still parsed, so a script with ads lines can be read and its
             // spelling checked. It stops only when such a line is actually run.
             std::string what = l.OneOf("an ads action", {"fill", "reward", "close", "fail-show"});
             c.verb = "ads " + what;
             if (what == "fill") {
                 c.on = l.OneOf("on or off", {"on", "off"}) == "on";
                 if (!l.AtEnd()) c.name = l.Word("an ad format");
             }
         },
         [](ScriptRunner& r, const Command&) { r.Stop("this build has no ad SDK"); }});
    verbs.Add({"net", "net offline|carrier|wifi",
               [](ScriptLine& l, Command& c) {
                   c.name = l.OneOf("a network state", {"offline", "carrier", "wifi"});
               },
               [](ScriptRunner& r, const Command& c) {
                   // The last case needs no test, since parsing lets only the three names through.
                   NetReach reach = c.name == "offline"   ? NetReach::NotReachable
                                    : c.name == "carrier" ? NetReach::Carrier
                                                          : NetReach::Wifi;
                   r.app().world().System<Application>().SetReachability(reach);
               }});
    verbs.Add({"clock", "clock advance [-]DURATION",
               [](ScriptLine& l, Command& c) {
                   l.OneOf("advance", {"advance"});
                   const ScriptToken& t = l.Take("a duration");
                   // A leading '-' sets the clock back (a player changing the phone's date).
                   bool back = !t.quoted && t.text.starts_with('-');
                   // The sign is cut off before the duration is parsed: "-2h" becomes "2h", which
                   // is 7200 seconds, and is stored as -7200. A quoted word is never taken as a
                   // duration and ends in the error below.
                   auto d = t.quoted ? std::nullopt
                                     : ParseDuration(std::string_view(t.text).substr(back ? 1 : 0));
                   if (!d)
                       throw ScriptLineError("'" + t.text +
                                             "' is not a duration (e.g. 24h, 90m, 5s, 1h30m, -2h)");
                   // The size is checked before the sign is put back, so the same limit holds in
                   // both directions.
                   if (*d > kMaxClockAdvanceSeconds)
                       throw ScriptLineError("clock advance: at most 3650d at a time, not '" +
                                             t.text + "'");
                   c.seconds = back ? -*d : *d;
               },
               [](ScriptRunner& r, const Command& c) {
                   WallClock& clock = r.app().world().clock();
                   // Rounds to the nearest whole second, so an advance of less than half a second
                   // moves nothing.
                   const std::chrono::seconds by(std::llround(c.seconds));
                   const std::chrono::seconds to = clock.offset() + by;
                   // The limit applies to the total offset and not to the single step. From zero,
                   // ten advances of 3650d reach 36500 days, which is exactly the limit and
                   // passes, and any further step forward is stopped. The total is tested before
                   // the clock is moved.
                   if (to > kMaxClockOffset || to < -kMaxClockOffset)
                       r.Stop("clock advance: the clock would move more than 100 years");
                   clock.Advance(by);
               }});
    verbs.Add({"app", "app pause | app resume",
               [](ScriptLine& l, Command& c) {
                   c.verb = "app " + l.OneOf("pause or resume", {"pause", "resume"});
               },
               [](ScriptRunner& r, const Command& c) {
                   // Pausing is an event in a running game, so the command requires that start has
                   // come first.
                   r.RequireStarted(c);
                   r.app().world().System<Application>().SetPaused(c.verb == "app pause");
               }});
    // A returning player's saved state: seeds the store the game reads, as a past session left it.
    verbs.Add(
        {"store", "store set KEY INT|FLOAT|\"TEXT\"",
         [](ScriptLine& l, Command& c) {
             l.OneOf("set", {"set"});
             c.name = l.Word("a store key");
             c.value = ParseExpectedValue(l.Take("a value"), false);
             using K = ScriptValue::Kind;
             // Any other kind is refused here, which is why the run step can treat whatever is
             // neither Int nor Float as text.
             if (c.value.kind != K::Int && c.value.kind != K::Float && c.value.kind != K::String)
                 throw ScriptLineError("store set takes a whole number, a number or a quoted text");
         },
         [](ScriptRunner& r, const Command& c) {
             // There is no check that the game has started, so a script can put these lines before
             // start and have the values in place when the first scene loads.
             SettingsStore& store = r.app().store();
             if (c.value.kind == ScriptValue::Kind::Int) return store.SetInt(c.name, c.value.i);
             if (c.value.kind == ScriptValue::Kind::Float)
                 return store.SetFloat(c.name, static_cast<float>(c.value.f));
             store.SetString(c.name, c.value.text);
         }});
    // The help line only lists the forms. The full syntax of each one is set by ParseExpect when a
    // line of that form is read.
    verbs.Add({"expect", "expect scene|store|active|inactive|text|field|event|log|sound|cursor ...",
               ParseExpect, RunExpect});
    verbs.Add(
        {"dump", "dump store | dump scene | dump events",
         [](ScriptLine& l, Command& c) {
             c.verb = "dump " + l.OneOf("store, scene or events", {"store", "scene", "events"});
         },
         [](ScriptRunner& r, const Command& c) {
             // The store and the event list can be dumped at any time. Only the scene dump needs a
             // started game.
             if (c.verb == "dump store") return r.DumpStore();
             if (c.verb == "dump scene") {
                 r.RequireStarted(c);
                 return r.DumpScene();
             }
             for (const AnalyticsEvent& e : r.app().world().System<AnalyticsService>().events())
                 r.out() << AnalyticsService::ToJsonLine(e) << '\n';
         }});
}

// A verb with a known name takes over the old one's place, so names stay unique and the order of
// the help text does not change. The new definition is assigned into the existing object, so a
// pointer obtained earlier from Find stays valid but then sees the new verb.
void PlayVerbs::Add(VerbDef verb) {
    for (auto& v : verbs_)
        if (v->name == verb.name) {
            *v = std::move(verb);
            return;
        }
    // Each definition has its own allocation. When the vector grows it moves only the owning
    // pointers, and the definitions keep their addresses.
    verbs_.push_back(std::make_unique<VerbDef>(std::move(verb)));
}

// Returns null for an unknown name, so the caller must test the result. The table keeps ownership
// of the definition.
const VerbDef* PlayVerbs::Find(std::string_view name) const {
    for (auto& v : verbs_)
        if (v->name == name) return v.get();
    return nullptr;
}

// The names come in the order in which they were first added, the same order that Help uses.
std::vector<std::string> PlayVerbs::Names() const {
    std::vector<std::string> names;
    for (auto& v : verbs_) names.push_back(v->name);
    return names;
}

std::string PlayVerbs::Help() const {
    std::string s;
    for (auto& v : verbs_) s += v->help + '\n';
    return s;
}

const PlayVerbs& PlayVerbs::Standard() {
    // Built on the first call and shared from then on. The lambda is called at once so that the
    // finished table can be const.
    static const PlayVerbs verbs = [] {
        PlayVerbs v;
        // The core verbs go in first. A verb that RegisterPlayVerbs then adds under the same name
        // replaces the core one, and swapping the two calls would reverse which of them wins.
        AddCoreVerbs(v);
        RegisterPlayVerbs(v);
        return v;
    }();
    return verbs;
}

}  // namespace dog
