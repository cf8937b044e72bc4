#include "app/PlayScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/Input.h"

namespace dog {

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

// A bad line; caught per line so every bad line of a script is reported at once.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Longest `wait` or `within`: an hour of play is 216,000 frames at 60 fps; more is a typo
// (1e15) that would hang the run, or past what a frame count holds (1e300).
constexpr double kMaxWaitSeconds = 3600;
// Longest single `clock advance`: ten years, far inside what the clock can hold.
constexpr double kMaxClockAdvanceSeconds = 3650.0 * 86400;

double WaitSeconds(double s, const char* what) {
    if (s < 0) throw LineError(std::string(what) + ": seconds cannot be negative");
    if (s > kMaxWaitSeconds)
        throw LineError(std::string(what) + ": at most 3600 seconds at a time");
    return s;
}

std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> out;
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    c = line[i++];
                t.text += c;
            }
            if (!closed) throw LineError("unterminated quoted string");
            if (i < line.size() && !space(line[i]) && line[i] != '#')
                throw LineError("a quoted string must be followed by a space");
        } else {
            while (i < line.size() && !space(line[i])) {
                if (line[i] == '"')
                    throw LineError("a quote in the middle of '" + t.text +
                                    "...'; quote the whole word");
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

std::optional<int> WholeInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<double> WholeNumber(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Reads one line's tokens in order, failing with a message that names what was wanted.
class Line {
  public:
    explicit Line(std::vector<Token> t) : tokens_(std::move(t)) {}

    bool AtEnd() const { return next_ >= tokens_.size(); }
    const Token& Peek() const { return tokens_[next_]; }

    const Token& Take(const char* what) {
        if (AtEnd()) throw LineError(std::string("missing ") + what + " (" + Usage() + ")");
        return tokens_[next_++];
    }
    std::string Word(const char* what) { return Take(what).text; }
    // A bare keyword from a fixed set.
    std::string OneOf(const char* what, std::initializer_list<std::string_view> choices) {
        const Token& t = Take(what);
        for (auto c : choices)
            if (!t.quoted && t.text == c) return t.text;
        std::string list;
        for (auto c : choices) list += (list.empty() ? "" : "|") + std::string(c);
        throw LineError("expected " + list + " after '" + Said() + "', found '" + t.text + "'");
    }
    double Number(const char* what) {
        const Token& t = Take(what);
        auto v = t.quoted ? std::nullopt : WholeNumber(t.text);
        if (!v) throw LineError("'" + t.text + "' is not a number (" + what + ")");
        return *v;
    }
    CompareOp Op() {
        const Token& t = Take("a comparison");
        static const std::pair<std::string_view, CompareOp> kOps[] = {
            {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
            {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
        if (!t.quoted)
            for (auto& [text, op] : kOps)
                if (t.text == text) return op;
        throw LineError("'" + t.text + "' is not a comparison (use == != < <= > >=)");
    }
    std::optional<int> Count() {
        if (AtEnd()) return std::nullopt;
        OneOf("count", {"count"});
        const Token& t = Take("a count");
        auto n = t.quoted ? std::nullopt : WholeInt(t.text);
        if (!n || *n < 0)
            throw LineError("'" + t.text + "' is not a count (a whole number, 0 or more)");
        return n;
    }
    void End() {
        if (!AtEnd()) throw LineError("unexpected '" + Peek().text + "' after '" + Said() + "'");
    }
    void SetUsage(std::string u) { usage_ = std::move(u); }
    std::string Usage() const {
        return usage_.empty() ? "see the verbs at the top of PlayScript.h" : usage_;
    }

  private:
    std::string Said() const {
        std::string s;
        for (std::size_t i = 0; i < next_ && i < tokens_.size(); ++i)
            s += (i ? " " : "") + tokens_[i].text;
        return s;
    }
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    std::string usage_;
};

MemberRef ParseMember(const std::string& text, const char* what) {
    MemberRef m;
    std::string rest = text;
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        m.path = text.substr(0, colon);
        rest = text.substr(colon + 1);
        if (m.path.empty()) throw LineError("empty object path before ':' in '" + text + "'");
    }
    auto dot = rest.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() ||
        rest.find('.', dot + 1) != std::string::npos)
        throw LineError(std::string("expected TYPE.") + what + " or PATH:TYPE." + what +
                        ", found '" + text + "'");
    m.type = rest.substr(0, dot);
    m.member = rest.substr(dot + 1);
    return m;
}

ScriptValue CallArgument(const Token& t) {
    ScriptValue v;
    v.text = t.text;
    if (t.quoted) {
        v.kind = ScriptValue::Kind::String;
    } else if (t.text == "true" || t.text == "false") {
        v.kind = ScriptValue::Kind::Bool;
        v.b = t.text == "true";
    } else if (auto i = WholeInt(t.text)) {
        v.kind = ScriptValue::Kind::Int;
        v.i = *i;
        v.f = *i;
    } else if (auto f = WholeNumber(t.text)) {
        v.kind = ScriptValue::Kind::Float;
        v.f = *f;
    } else if (t.text.size() > 1 && t.text[0] == '@') {
        v.kind = ScriptValue::Kind::Object;
        v.text = t.text.substr(1);
    } else {
        throw LineError(
            "'" + t.text +
            "' is not a value (a number, true/false, a quoted string or @Path/To/Object)");
    }
    return v;
}

ScriptValue ExpectedValue(const Token& t, bool absentAllowed) {
    if (t.quoted) return {ScriptValue::Kind::String, t.text};
    if (absentAllowed && t.text == "absent") return {ScriptValue::Kind::Absent, t.text};
    if (t.text.starts_with('@'))
        throw LineError("'" + t.text + "': an expected value is not an object");
    if (t.text == "true" || t.text == "false" || WholeNumber(t.text)) return CallArgument(t);
    // Bare words are what fields show: active, inactive, not-interactable, none.
    return {ScriptValue::Kind::Word, t.text};
}

// One line to one command; throws LineError.
Command ParseLine(std::vector<Token> tokens) {
    Line l(std::move(tokens));
    Command c;
    const std::string verb = l.Word("a verb");
    auto usage = [&](const char* u) { l.SetUsage(std::string("usage: ") + u); };

    if (verb == "start") {
        usage("start [SCENE]");
        c.verb = Verb::Start;
        c.name = l.AtEnd() ? "Firstloading" : l.Word("a scene");
    } else if (verb == "wait") {
        usage("wait SECONDS");
        c.verb = Verb::Wait;
        c.seconds = WaitSeconds(l.Number("seconds to wait"), "wait");
    } else if (verb == "wait-until") {
        usage("wait-until scene NAME [within SECONDS]");
        c.verb = Verb::WaitUntilScene;
        l.OneOf("what to wait for", {"scene"});
        c.name = l.Word("a scene");
        c.seconds = 30;
        if (!l.AtEnd()) {
            l.OneOf("within", {"within"});
            c.seconds = WaitSeconds(l.Number("seconds"), "within");
        }
    } else if (verb == "tap") {
        usage("tap PATH");
        c.verb = Verb::Tap;
        c.path = l.Word("an object path");
    } else if (verb == "call") {
        usage("call [PATH:]TYPE.OP [ARG]");
        c.verb = Verb::Call;
        c.member = ParseMember(l.Word("TYPE.OP"), "OP");
        if (!l.AtEnd()) c.value = CallArgument(l.Take("an argument"));
    } else if (verb == "touch") {
        usage("touch axis NAME VALUE | touch hold|release NAME");
        std::string what = l.OneOf("axis, hold or release", {"axis", "hold", "release"});
        c.name = l.Word("a touch control name");
        if (what == "axis") {
            c.verb = Verb::TouchAxis;
            c.value.kind = ScriptValue::Kind::Float;
            c.value.f = l.Number("an axis value");
        } else {
            c.verb = what == "hold" ? Verb::TouchHold : Verb::TouchRelease;
        }
    } else if (verb == "key" || verb == "button") {
        usage(verb == "key" ? "key down|up NAME" : "button down|up NAME");
        c.verb = verb == "key" ? Verb::Key : Verb::Button;
        c.on = l.OneOf("down or up", {"down", "up"}) == "down";
        c.name = l.Word(verb == "key" ? "a key name" : "a button name");
        // Buttons depend on what the game maps, so the runner checks those.
        if (verb == "key" && !Input::IsKeyName(c.name)) {
            std::string known;
            for (const std::string& k : Input::KeyNames()) known += (known.empty() ? "" : ", ") + k;
            throw LineError("there is no key '" + c.name + "' (keys: " + known + ")");
        }
    } else if (verb == "move") {
        usage("move PATH|tag:TAG to PATH|tag:TAG|X,Y,Z");
        c.verb = Verb::Move;
        c.path = l.Word("the object to move");
        l.OneOf("to", {"to"});
        const Token& to = l.Take("where to");
        if (!to.quoted && to.text.find(',') != std::string::npos) {
            std::vector<float> xyz;
            std::stringstream parts(to.text);
            bool ok = true;
            for (std::string part; ok && std::getline(parts, part, ',');) {
                auto v = WholeNumber(part);
                ok = v.has_value();
                if (ok) xyz.push_back(static_cast<float>(*v));
            }
            if (!ok || xyz.size() != 3 || to.text.back() == ',')
                throw LineError("'" + to.text +
                                "' is not a position (X,Y,Z: three numbers, no spaces)");
            c.toPosition = glm::vec3(xyz[0], xyz[1], xyz[2]);
        } else {
            c.toPath = to.text;
        }
    } else if (verb == "ads") {
        usage("ads fill on|off [FORMAT] | ads reward | ads close | ads fail-show");
        std::string what = l.OneOf("an ads action", {"fill", "reward", "close", "fail-show"});
        if (what == "fill") {
            c.verb = Verb::AdsFill;
            c.on = l.OneOf("on or off", {"on", "off"}) == "on";
            if (!l.AtEnd()) c.name = l.Word("an ad format");
        } else {
            c.verb = what == "reward"  ? Verb::AdsReward
                     : what == "close" ? Verb::AdsClose
                                       : Verb::AdsFailShow;
        }
    } else if (verb == "net") {
        usage("net offline|carrier|wifi");
        c.verb = Verb::Net;
        c.name = l.OneOf("a network state", {"offline", "carrier", "wifi"});
    } else if (verb == "clock") {
        usage("clock advance DURATION");
        c.verb = Verb::ClockAdvance;
        l.OneOf("advance", {"advance"});
        const Token& t = l.Take("a duration");
        auto d = t.quoted ? std::nullopt : ParseDuration(t.text);
        if (!d) throw LineError("'" + t.text + "' is not a duration (e.g. 24h, 90m, 5s, 1h30m)");
        if (*d > kMaxClockAdvanceSeconds)
            throw LineError("clock advance: at most 3650d at a time, not '" + t.text + "'");
        c.seconds = *d;
    } else if (verb == "app") {
        usage("app pause | app resume");
        c.verb = l.OneOf("pause or resume", {"pause", "resume"}) == "pause" ? Verb::AppPause
                                                                            : Verb::AppResume;
    } else if (verb == "expect") {
        usage("expect scene|store|active|inactive|text|field|event|log|sound ...");
        std::string what = l.OneOf("what to expect", {"scene", "store", "active", "inactive",
                                                      "text", "field", "event", "log", "sound"});
        if (what == "scene") {
            usage("expect scene NAME");
            c.verb = Verb::ExpectScene;
            c.name = l.Word("a scene");
        } else if (what == "store") {
            usage("expect store KEY OP VALUE|absent");
            c.verb = Verb::ExpectStore;
            c.name = l.Word("a store key");
            c.op = l.Op();
            c.value = ExpectedValue(l.Take("a value"), true);
            if (c.value.kind == ScriptValue::Kind::Absent && c.op != CompareOp::Eq &&
                c.op != CompareOp::Ne)
                throw LineError("absent compares only with == or !=");
        } else if (what == "active" || what == "inactive") {
            usage(what == "active" ? "expect active PATH" : "expect inactive PATH");
            c.verb = what == "active" ? Verb::ExpectActive : Verb::ExpectInactive;
            c.path = l.Word("an object path");
        } else if (what == "text") {
            usage("expect text PATH == \"TEXT\"");
            c.verb = Verb::ExpectText;
            c.path = l.Word("an object path");
            c.op = l.Op();
            const Token& t = l.Take("the text");
            c.value = {ScriptValue::Kind::String, t.text};
        } else if (what == "field") {
            usage("expect field [PATH:]TYPE.FIELD OP VALUE");
            c.verb = Verb::ExpectField;
            c.member = ParseMember(l.Word("TYPE.FIELD"), "FIELD");
            c.op = l.Op();
            c.value = ExpectedValue(l.Take("a value"), false);
        } else {
            c.verb = what == "event" ? Verb::ExpectEvent
                     : what == "log" ? Verb::ExpectLog
                                     : Verb::ExpectSound;
            usage(what == "event" ? "expect event \"NAME\" [count N]"
                  : what == "log" ? "expect log \"TEXT\" [count N]"
                                  : "expect sound CLIP [count N]");
            c.name = l.Word(what == "event" ? "an event name"
                            : what == "log" ? "the text"
                                            : "a clip name");
            c.count = l.Count();
        }
    } else if (verb == "dump") {
        usage("dump store | dump scene | dump events");
        std::string what = l.OneOf("store, scene or events", {"store", "scene", "events"});
        c.verb = what == "store"   ? Verb::DumpStore
                 : what == "scene" ? Verb::DumpScene
                                   : Verb::DumpEvents;
    } else {
        throw LineError("unknown verb '" + verb +
                        "' (start, wait, wait-until, tap, call, touch, key, button, move, ads, "
                        "net, clock, app, "
                        "expect, dump)");
    }
    l.End();
    return c;
}

}  // namespace

const char* CompareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
    }
    return "?";
}

std::optional<double> ParseDuration(std::string_view text) {
    if (auto plain = WholeNumber(text)) return *plain >= 0 ? plain : std::nullopt;
    double total = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
            ++i;
        if (i == start || i == text.size()) return std::nullopt;
        auto n = WholeNumber(text.substr(start, i - start));
        if (!n) return std::nullopt;
        switch (text[i++]) {
            case 'd':
                total += *n * 86400;
                break;
            case 'h':
                total += *n * 3600;
                break;
            case 'm':
                total += *n * 60;
                break;
            case 's':
                total += *n;
                break;
            default:
                return std::nullopt;
        }
    }
    return text.empty() ? std::nullopt : std::optional<double>(total);
}

PlayScript ParsePlayScript(std::string_view text, std::string file) {
    PlayScript script;
    script.file = std::move(file);
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++lineNo;
        pos = end + 1;
        try {
            auto tokens = Tokenize(line);
            if (tokens.empty()) continue;
            Command c = ParseLine(std::move(tokens));
            c.line = lineNo;
            script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            script.errors.push_back(script.file + ":" + std::to_string(lineNo) + ": " + e.what());
        }
    }
    return script;
}

PlayScript LoadPlayScript(const std::string& path) {
    PlayScript bad;
    bad.file = path;
    std::error_code ec;
    // A folder opens as a stream on Linux and reads as nothing: say what it is instead.
    if (std::filesystem::is_directory(path, ec)) {
        bad.errors.push_back(path + ": is a folder, not a play script");
        return bad;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        bad.errors.push_back(path + ": cannot read the play script");
        return bad;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        bad.errors.push_back(path + ": cannot read the play script");
        return bad;
    }
    PlayScript script = ParsePlayScript(text.str(), path);
    // A run that does nothing would pass with "0 passed, 0 failed" and prove nothing.
    if (script.errors.empty() && script.commands.empty())
        script.errors.push_back(path + ": the play script has no commands");
    return script;
}

}  // namespace dog
