/*
 * Carries out a parsed play script against the App, one command at a time, and turns the outcome
 * into report lines and an exit code. Run hands each command to its verb's runner, which calls
 * back into the methods here; these look up objects in the World, then act on them or read a
 * value. Results leave by two routes: Check counts a pass or a failure and lets the script go on,
 * while Stop throws a ScriptStop that unwinds to Run. Expected values are compared with the text a
 * value is shown as, through CompareShown. A failing Check reads the script pointer that Run sets,
 * so checks belong inside a run.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "app/App.h"
#include "app/PlayVerbs.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiSystem.h"
#include "platform/touch/TouchControls.h"

namespace dog {

namespace {

std::string Where(const PlayScript& script, const Command& c) {
    return c.where.empty() ? script.file + ":" + std::to_string(c.line) : c.where;
}

// Stops the run: a script error, not a failed check.
struct ScriptStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::optional<double> AsNumber(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be the number: "12px" parses up to the p and is refused, as is an
    // empty string.
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Booleans get one fixed spelling, the same that ExpectField uses for a component's enabled state.
std::string ShownExpected(const ScriptValue& v) {
    switch (v.kind) {
        case ScriptValue::Kind::Bool:
            return v.b ? "true" : "false";
        default:
            return v.text;
    }
}

std::string Join(const std::vector<std::string>& items) {
    std::string s;
    for (auto& i : items) s += (s.empty() ? "" : ", ") + i;
    return s.empty() ? "none" : s;
}

std::string Plural(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Rounds to the nearest frame: at 1/60 s a frame, 0.5 s is 30 frames and 0.005 s is none.
long Frames(double seconds, double frameSeconds) {
    return std::lround(seconds / frameSeconds);
}

// What the engine just said about a failure it logged, for the script error.
std::string LastConsoleLine(const Console& console) {
    // Takes the newest captured line, so call this straight after the failure, before anything
    // else can log.
    auto lines = console.Captured();
    return lines.empty() ? "see the console" : lines.back().text;
}

}  // namespace

bool CompareShown(const std::string& found, CompareOp op, const std::string& expected) {
    auto a = AsNumber(found), b = AsNumber(expected);
    if (a && b) {
        // Floats go through float fields and the store; 1e-4 absorbs their rounding.
        double tolerance = 1e-4 * std::max({1.0, std::abs(*a), std::abs(*b)});
        // For 200 and 200.01 the tolerance is about 0.02, so they count as equal: Eq, Le and Ge
        // hold, while Lt and Gt do not. The floor of 1.0 keeps the tolerance from vanishing near
        // zero, so 0 and 0.00005 are equal too.
        bool near = std::abs(*a - *b) <= tolerance;
        switch (op) {
            case CompareOp::Eq:
                return near;
            case CompareOp::Ne:
                return !near;
            case CompareOp::Lt:
                return *a < *b && !near;
            case CompareOp::Le:
                return *a < *b || near;
            case CompareOp::Gt:
                return *a > *b && !near;
            case CompareOp::Ge:
                return *a > *b || near;
        }
    }
    // Reached when at least one side is not a number. The order is by character, so "v10" comes
    // before "v9", although plain 10 and 9 would have compared as numbers above.
    int cmp = found.compare(expected);
    switch (op) {
        case CompareOp::Eq:
            return cmp == 0;
        case CompareOp::Ne:
            return cmp != 0;
        case CompareOp::Lt:
            return cmp < 0;
        case CompareOp::Le:
            return cmp <= 0;
        case CompareOp::Gt:
            return cmp > 0;
        case CompareOp::Ge:
            return cmp >= 0;
    }
    // Reached only by an `op` outside the six cases.
    return false;
}

ScriptRunner::ScriptRunner(App& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {}

int ScriptRunner::Run(const PlayScript& script) {
    script_ = &script;
    passed_ = failed_ = 0;
    // Load failures from before this run are taken as already seen, so they do not stop the new
    // script.
    failedLoadsSeen_ = app_.world().failedLoads().size();
    // One parse error is enough to keep every command from running; all the parse errors are
    // printed first.
    if (!script.errors.empty()) {
        for (auto& e : script.errors) err_ << e << '\n';
        return 2;
    }
    bool stopped = false;
    for (const Command& c : script.commands) {
        try {
            c.def->run(*this, c);
            // Wait and WaitUntilScene check after each frame themselves. This call catches a
            // failed load left by any other verb while `c` is still the command to name.
            StopOnFailedLoad();
        } catch (const ScriptStop& e) {
            err_ << Where(script, c) << ": " << e.what() << '\n';
            stopped = true;
            break;
        }
    }
    // Printed after a stop as well, with the counts reached so far.
    out_ << passed_ << " passed, " << failed_ << " failed" << std::endl;
    script_ = nullptr;
    // A stop outranks failed checks: one failed check followed by a script error gives 2, not 1.
    return stopped ? 2 : failed_ > 0 ? 1 : 0;
}

void ScriptRunner::Check(const Command& c, bool ok, const std::string& expected,
                         const std::string& found) {
    if (ok) {
        ++passed_;
        return;
    }
    ++failed_;
    // Uses `script_` for the file name, so a failing check needs a run in progress; a passing one
    // returns before this.
    out_ << Where(*script_, c) << ": expected " << expected << ", found " << found << '\n';
}

void ScriptRunner::Stop(const std::string& message) {
    // Since this never returns, callers can use a pointer straight after an `if (!pointer)
    // Stop(...)` without another branch.
    throw ScriptStop(message);
}

void ScriptRunner::RequireStarted(const Command&) {
    if (!app_.booted()) Stop("nothing is running yet: begin the script with `start [SCENE]`");
}

void ScriptRunner::StopOnFailedLoad() {
    const auto& failed = app_.world().failedLoads();
    if (failed.size() <= failedLoadsSeen_) return;
    // The count already seen is also the index of the first new failure. With 1 seen and 3 in the
    // list, entry 1 is reported and the count becomes 3, so entry 2 is passed over. The count
    // moves before Stop throws.
    const auto& [scene, error] = failed[failedLoadsSeen_];
    failedLoadsSeen_ = failed.size();
    Stop("scene '" + scene + "' failed to load: " + error);
}

void ScriptRunner::Start(const Command& c) {
    if (app_.booted()) Stop("the game is already started; `start` comes once");
    // An unknown name is caught before Boot so that the error can list the scenes there are; a
    // failure inside Boot is explained by the console's last line instead.
    if (!app_.scenes().Has(c.name)) {
        std::vector<std::string> names = app_.scenes().Names();
        Stop("there is no scene named '" + c.name + "' in " + app_.scenes().dir().string() +
             " (scenes: " + Join(names) + ")");
    }
    if (!app_.Boot(c.name))
        Stop("scene '" + c.name + "' failed to load: " + LastConsoleLine(app_.console()));
}

void ScriptRunner::Wait(const Command& c) {
    RequireStarted(c);
    // The frame count is fixed before the first step. Checking for failed loads inside the loop
    // ends the run on the frame where one appears, not at the end of the wait.
    for (long i = 0, n = Frames(c.seconds, app_.frameSeconds()); i < n && !app_.quitRequested();
         ++i) {
        app_.StepFrame();
        StopOnFailedLoad();
    }
}

// Satisfied at once when the scene is already the current one: a name only
// becomes current when its load has happened.
void ScriptRunner::WaitUntilScene(const Command& c) {
    RequireStarted(c);
    // A name no scene has could never become current, so it is a script error rather than a check
    // that fails after the full wait.
    if (!app_.scenes().Has(c.name)) Stop("there is no scene named '" + c.name + "' to wait for");
    World& world = app_.world();
    const long limit = Frames(c.seconds, app_.frameSeconds());
    // The name is tested before each step and once more by Check after the last. At 1/60 s a
    // frame, 2 s allows at most 120 steps.
    for (long i = 0; world.sceneName() != c.name && i < limit && !app_.quitRequested(); ++i) {
        app_.StepFrame();
        StopOnFailedLoad();
    }
    // %g drops trailing zeros, so the message reads "within 5 s" and not "within 5.000000 s".
    char within[32];
    std::snprintf(within, sizeof within, "%g", c.seconds);
    Check(c, world.sceneName() == c.name, "scene " + c.name + " within " + within + " s",
          "scene " + world.sceneName());
}

// A tap is a click at the button's centre, decided as the window decides one.
void ScriptRunner::Tap(const Command& c) {
    RequireStarted(c);
    const std::string expected = "a tappable button at " + c.path;
    SceneObject* o = app_.world().FindByPath(c.path, true);
    if (!o) return Check(c, false, expected, "no object at that path");
    // An empty string means the tap went through; otherwise it holds the reason, which becomes the
    // "found" part of the failure line.
    std::string blocked = app_.world().System<UiSystem>().Tap(*o);
    Check(c, blocked.empty(), expected, blocked);
}

SceneObject* ScriptRunner::FindObject(const std::string& pathOrTag) const {
    // Drops the four characters of the prefix: "tag:Player" looks for the tag "Player".
    if (pathOrTag.starts_with("tag:")) return app_.world().FindWithTag(pathOrTag.substr(4));
    return app_.world().FindByPath(pathOrTag, true);
}

// PATH:TYPE.X names one object's component; TYPE.X must match exactly one
// live component, and the error names the candidates so the script can say which.
Component& ScriptRunner::FindMember(const MemberRef& m, const char* what) {
    World& world = app_.world();
    const TypeInfo* type = world.registry().Find(m.type);
    if (!type || !type->isComponent) Stop("there is no component type '" + m.type + "'");
    if (!m.path.empty()) {
        // With a path given, only that object is searched, so the same type on other objects
        // causes no ambiguity.
        SceneObject* o = FindObject(m.path);
        if (!o) Stop("no object at '" + m.path + "'");
        if (Component* comp = o->GetComponent(m.type)) return *comp;
        std::vector<std::string> has;
        for (auto& comp : o->components()) has.push_back(comp->type().name);
        Stop("'" + m.path + "' has no " + m.type + " (it has: " + Join(has) + ")");
    }
    std::vector<Component*> live = world.FindComponents(*type, false);
    if (live.size() == 1) return *live.front();
    std::vector<std::string> paths;
    // The second search lets the message tell a component that exists but is inactive from one
    // that is nowhere, for which Join prints "none".
    if (live.empty()) {
        for (Component* comp : world.FindComponents(*type, true))
            paths.push_back(comp->object().Path());
        Stop("no live object has a " + m.type + " (inactive ones: " + Join(paths) +
             "); give PATH:" + m.type + "." + m.member);
    }
    for (Component* comp : live) paths.push_back(comp->object().Path());
    // Several matches are never settled by picking the first. Stop does not return, which is why
    // no return statement follows.
    Stop(std::to_string(live.size()) + " live objects have a " + m.type + ": " + Join(paths) +
         "; give PATH:" + m.type + "." + m.member + " for the " + what);
}

void ScriptRunner::Call(const Command& c) {
    RequireStarted(c);
    Component& comp = FindMember(c.member, "call");
    // Built from the component that was found, so messages show its full path even when the script
    // gave only TYPE.X.
    const std::string name = comp.object().Path() + ":" + comp.type().name + "." + c.member.member;
    const OpInfo* op = comp.type().Op(c.member.member);
    if (!op) {
        std::vector<std::string> ops;
        for (auto& o : comp.type().ops) ops.push_back(o.name);
        Stop(comp.type().name + " has no operation '" + c.member.member +
             "' (it has: " + Join(ops) + ")");
    }
    // Stays empty when the script gives no argument.
    Value arg;
    switch (c.value.kind) {
        case ScriptValue::Kind::Int:
            arg = c.value.i;
            break;
        case ScriptValue::Kind::Float:
            arg = static_cast<float>(c.value.f);
            break;
        case ScriptValue::Kind::Bool:
            arg = c.value.b;
            break;
        case ScriptValue::Kind::String:
            arg = c.value.text;
            break;
        case ScriptValue::Kind::Object: {
            SceneObject* o = FindObject(c.value.text);
            if (!o) Stop("no object at '" + c.value.text + "' for the argument of " + name);
            arg = Ref<SceneObject>(o);
            break;
        }
        default:
            break;
    }
    // The first two tests settle whether an argument belongs here at all; only then is its kind
    // converted. `converted` stays empty for an operation without an argument and is passed to
    // CallOp that way.
    if (op->arg == ArgKind::None && c.value.kind != ScriptValue::Kind::None)
        Stop(name + " takes no argument");
    if (op->arg != ArgKind::None && c.value.kind == ScriptValue::Kind::None)
        Stop(name + " takes " + ArgKindName(op->arg));
    Value converted;
    if (op->arg != ArgKind::None && !ConvertValue(arg, op->arg, converted))
        Stop(name + " takes " + ArgKindName(op->arg) + ", not " + ArgKindName(KindOf(arg)));
    if (!app_.world().CallOp(comp, c.member.member, converted))
        Stop(name + " failed: " + LastConsoleLine(app_.console()));
}

// TouchControls come with their own subsystem; this is the one place to wire them.
// A build registers their on-screen controls when it has them.
void ScriptRunner::Touch(const Command& c) {
    RequireStarted(c);
    // The registered TouchButton type is the sign that this build has touch controls, and it is
    // tested before the system is asked for.
    if (!app_.registry().Find("TouchButton")) Stop("this build has no touch controls");
    auto& controls = app_.world().System<TouchControls>();
    if (c.verb == "touch axis") {
        if (!controls.HasAxis(c.name))
            Stop("the touch controls have no axis '" + c.name +
                 "' (axes: " + Join(controls.AxisNames()) + ")");
        // Both ends are allowed: -1 and 1 pass, 1.5 stops the run.
        if (c.value.f < -1 || c.value.f > 1)
            Stop(fmt::format("a touch axis goes from -1 to 1, not {}", c.value.f));
        controls.SetAxis(c.name, static_cast<float>(c.value.f));
        return;
    }
    if (!controls.HasButton(c.name))
        Stop("the touch controls have no button '" + c.name +
             "' (buttons: " + Join(controls.ButtonNames()) + ")");
    // `touch hold` presses the button; any other verb that gets here sets it to not pressed.
    controls.SetButton(c.name, c.verb == "touch hold");
}

void ScriptRunner::Move(const Command& c) {
    RequireStarted(c);
    SceneObject* o = FindObject(c.path);
    if (!o) Stop("no object at '" + c.path + "' to move");
    glm::vec3 to;
    if (c.toPosition) {
        to = *c.toPosition;
    } else {
        SceneObject* target = FindObject(c.toPath);
        if (!target) Stop("no object at '" + c.toPath + "' to move to");
        // The position is copied once, so the moved object does not follow the target afterwards.
        to = target->transform().position();
    }
    o->transform().SetPosition(to);
}

void ScriptRunner::ExpectStore(const Command& c) {
    SettingsStore& store = app_.store();
    // Strings are quoted in the message so that the text "5" and the number 5 can be told apart.
    // The game need not be started for this check.
    const std::string expected =
        "store " + c.name + " " + CompareOpText(c.op) + " " +
        (c.value.kind == ScriptValue::Kind::String ? Quoted(c.value.text) : c.value.text);
    std::optional<StoreType> type = store.TypeOf(c.name);
    std::string value, found = "absent";
    if (type) {
        switch (*type) {
            case StoreType::Int:
                value = std::to_string(store.GetInt(c.name));
                break;
            case StoreType::Float:
                value = codec::FormatFloat(store.GetFloat(c.name));
                break;
            case StoreType::String:
                value = store.GetString(c.name);
                break;
        }
        found = std::string(StoreTypeName(*type)) + " " +
                (*type == StoreType::String ? Quoted(value) : value);
    }
    // With a missing key, `== absent` compares true with true and passes, while `!= absent`
    // compares true with false and fails. Any operator other than Eq acts as "is present".
    if (c.value.kind == ScriptValue::Kind::Absent)
        return Check(c, !type == (c.op == CompareOp::Eq), expected, found);
    // A missing key fails every other comparison, even Ne.
    if (!type) return Check(c, false, expected, found);
    // A number against a string key (or the reverse) is a mismatch, not a string comparison.
    bool expectNumber =
        c.value.kind == ScriptValue::Kind::Int || c.value.kind == ScriptValue::Kind::Float;
    // The two flags must differ: a string key with a string, or a number key with a number. A
    // string key holding "5" fails against the number 5 even with Ne, and so does a number key
    // against true or false.
    bool ok = (*type == StoreType::String) != expectNumber &&
              CompareShown(value, c.op, ShownExpected(c.value));
    Check(c, ok, expected, found);
}

void ScriptRunner::ExpectText(const Command& c) {
    RequireStarted(c);
    const std::string expected =
        "text of " + c.path + " " + CompareOpText(c.op) + " " + Quoted(c.value.text);
    SceneObject* o = app_.world().FindByPath(c.path, true);
    if (!o) return Check(c, false, expected, "no object at that path");
    Component* text = o->GetComponent("Text");
    const FieldInfo* f = text ? text->type().Field("text") : nullptr;
    // A missing Text component and one without a "text" field both end here, as a failed check and
    // not a stop.
    if (!f) return Check(c, false, expected, "no Text on it");
    std::string shown = f->show(text->type().fromComponent(text));
    // Text that reads as a number on both sides is compared as one, so a shown "07" equals an
    // expected "7".
    Check(c, CompareShown(shown, c.op, c.value.text), expected, Quoted(shown));
}

void ScriptRunner::ExpectField(const Command& c) {
    RequireStarted(c);
    Component& comp = FindMember(c.member, "field");
    const FieldInfo* f = comp.type().Field(c.member.member);
    // A field that the type itself declares as "enabled" takes precedence; this branch answers
    // only when there is none.
    if (!f && c.member.member == "enabled") {
        // As a scene sets it: whether the component itself is switched on (a canvas shown).
        const std::string shown = comp.enabled() ? "true" : "false", want = ShownExpected(c.value);
        return Check(c, CompareShown(shown, c.op, want),
                     c.member.Text() + " " + CompareOpText(c.op) + " " + want, shown);
    }
    // An unknown field is a mistake in the script and stops the run; a known field with the wrong
    // value only fails the check below.
    if (!f) {
        std::vector<std::string> fields;
        for (auto& fi : comp.type().fields) fields.push_back(fi.name);
        Stop(comp.type().name + " has no field '" + c.member.member + "' (it has: " + Join(fields) +
             ")");
    }
    std::string shown = f->show(comp.type().fromComponent(&comp));
    std::string want = ShownExpected(c.value);
    Check(c, CompareShown(shown, c.op, want),
          c.member.Text() + " " + CompareOpText(c.op) + " " + want, shown);
}

void ScriptRunner::ExpectCount(const Command& c, int have, const std::string& what) {
    // A given count must match exactly: 3 against an expected 2 fails. Without one, a single
    // occurrence is enough.
    bool ok = c.count ? have == *c.count : have >= 1;
    std::string expected =
        what + (c.count ? " " + Plural(*c.count, "time", "times") : " at least once");
    Check(c, ok, expected, Plural(have, "time", "times"));
}

void ScriptRunner::DumpStore() {
    for (const StoreEntry& e : app_.store().List()) out_ << FormatStoreLine(e) << '\n';
}

void ScriptRunner::DumpScene() {
    World& world = app_.world();
    out_ << "scene " << world.sceneName() << '\n';
    // A std::function rather than a plain lambda, because the body calls itself by name for the
    // children.
    std::function<void(const SceneObject&, int)> print = [&](const SceneObject& o, int depth) {
        // Roots are indented by 2 spaces, their children by 4, and so on under the scene line.
        out_ << std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') << o.name() << " at "
             << Codec<glm::vec3>::Show(o.transform().position());
        if (!o.activeInHierarchy()) out_ << " [inactive]";
        if (o.persistent()) out_ << " [persistent]";
        std::string comps;
        for (auto& comp : o.components())
            comps += (comps.empty() ? "" : ", ") + comp->type().name +
                     (comp->enabled() ? "" : " (disabled)");
        if (!comps.empty()) out_ << " (" << comps << ")";
        out_ << '\n';
        // A child being destroyed is left out together with everything below it.
        for (const SceneObject* child : o.children())
            if (!child->destroying()) print(*child, depth + 1);
    };
    for (const SceneObject* root : world.Roots()) print(*root, 0);
}

}  // namespace dog
