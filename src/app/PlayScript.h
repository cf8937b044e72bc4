#pragma once
// Play scripts: the line-oriented language that drives the game headless.
// One command a line; `#` starts a comment outside quotes; strings are in
// double quotes with \" and \\ escapes; a path with spaces may be quoted.
//
//   start [SCENE]                      wait SECONDS
//   wait-until scene NAME [within S]   tap PATH
//   call [PATH:]TYPE.OP [ARG]          touch axis NAME VALUE | touch hold|release NAME
//   key down|up NAME                   button down|up NAME
//   move PATH|tag:TAG to PATH|tag:TAG|X,Y,Z
//   ads fill on|off [SCOPE] | ads fail-load [SCOPE] | ads latency S | ads paid VALUE
//   ads reward | ads close | ads fail-show | ads click (app/AdVerbs.h)
//   net offline|carrier|wifi           clock advance [-]DURATION (24h, 90m, 5s, 1h30m, 2d)
//   app pause | app resume             expect cursor locked|free
//   include FILE (relative to this script)
//   expect scene NAME                  expect store KEY OP VALUE|absent
//   expect active PATH | expect inactive PATH
//   expect text PATH OP "TEXT"         expect field [PATH:]TYPE.FIELD OP VALUE
//   expect event "NAME" [count N]      expect log "TEXT" [count N]
//   expect sound CLIP [count N]        expect ad FORMAT shown|hidden
//   dump store | dump scene | dump events
//
// OP is one of == != < <= > >=. A `call` argument is a number, true/false, a
// quoted string or @Path/To/Object (an object argument). Expected values are
// numbers, quoted strings or bare words (`active`, `not-interactable`).
// In `move`, `call` and `expect field` an object may also be named tag:TAG
// (the first active object with that tag). `expect field` also reads FIELD
// `enabled`, the component's own switch (a canvas shown), as a scene sets it.
//
// The verbs live in a table (PlayVerbs.h): the app's own in CoreVerbs.cpp,
// a subsystem's in its own file, added through RegisterPlayVerbs.
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace dog {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
const char* CompareOpText(CompareOp op);

// A value written in a script, kept with how it was written.
struct ScriptValue {
    enum class Kind { None, Int, Float, Bool, String, Word, Object, Absent };
    Kind kind = Kind::None;
    std::string text;  // strings and words unquoted; object paths without '@'; numbers as written
    int i = 0;
    double f = 0;  // Int and Float both fill it
    bool b = false;
};

// "PATH:TYPE.MEMBER" or "TYPE.MEMBER" (path empty).
struct MemberRef {
    std::string path;
    std::string type;
    std::string member;
    std::string Text() const { return (path.empty() ? "" : path + ":") + type + "." + member; }
};

struct VerbDef;

// One parsed line. Only the fields its verb uses are set.
struct Command {
    const VerbDef* def = nullptr;  // the table entry that parsed it and runs it
    std::string verb;              // its verb as written: "start", "touch axis", "expect store"
    int line = 0;
    std::string where;  // "file:line (included from ...)" for a line of an included script
    std::string
        name;  // scene, key, button, axis, clip, event, log text, store key, net mode, format
    std::string path;   // tap, expect active/inactive/text, move source ("tag:T" kept as written)
    MemberRef member;   // call, expect field
    ScriptValue value;  // call argument, touch axis value, expected value
    CompareOp op = CompareOp::Eq;
    double seconds = 0;                   // wait, wait-until's within, clock advance
    bool on = false;                      // key/button down, ads fill on
    std::optional<int> count;             // expect event/log/sound
    std::string toPath;                   // move to an object ...
    std::optional<glm::vec3> toPosition;  // ... or to a point
    std::vector<std::string> words;       // anything else a verb keeps
};

struct PlayScript {
    std::string file;  // as given; names every error "file:line: message"
    std::vector<Command> commands;
    std::vector<std::string> errors;  // every bad line, "file:line: message"
};

// A bad line: what a verb's parser throws. Each bad line of a script is reported.
struct ScriptLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScriptToken {
    std::string text;
    bool quoted = false;
};

// Reads one line's tokens in order, failing with a message that names what was wanted.
class ScriptLine {
  public:
    explicit ScriptLine(std::vector<ScriptToken> t) : tokens_(std::move(t)) {}

    bool AtEnd() const { return next_ >= tokens_.size(); }
    const ScriptToken& Peek() const { return tokens_[next_]; }
    const ScriptToken& Take(const char* what);
    std::string Word(const char* what) { return Take(what).text; }
    // A bare keyword from a fixed set.
    std::string OneOf(const char* what, std::initializer_list<std::string_view> choices);
    double Number(const char* what);
    CompareOp Op();
    std::optional<int> Count();  // "[count N]"
    void End();
    void SetUsage(std::string u) { usage_ = std::move(u); }
    std::string Usage() const;
    std::string Said() const;  // the words read so far

  private:
    std::vector<ScriptToken> tokens_;
    std::size_t next_ = 0;
    std::string usage_;
};

// The value readers that verbs share.
MemberRef ParseMemberRef(const std::string& text, const char* what);
ScriptValue ParseCallArgument(const ScriptToken& t);
ScriptValue ParseExpectedValue(const ScriptToken& t, bool absentAllowed);
// A finite number written whole ("12", "-0.5"); nullopt otherwise.
std::optional<double> ParseScriptNumber(std::string_view text);

class PlayVerbs;
// Parses the whole text with the standard verbs (or `verbs`); bad lines are
// collected, not thrown.
PlayScript ParsePlayScript(std::string_view text, std::string file);
PlayScript ParsePlayScript(std::string_view text, std::string file, const PlayVerbs& verbs);
// Reads and parses a file; an unreadable file is one error.
PlayScript LoadPlayScript(const std::string& path);

// "24h", "90m", "5s", "1h30m", "2d", or plain seconds ("45", "0.5"); nullopt if malformed.
std::optional<double> ParseDuration(std::string_view text);

}  // namespace dog
