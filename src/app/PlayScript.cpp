/*
 * Turns play script text into a list of commands and a list of error messages, running nothing
 * itself. Each line is cut into tokens, its first word picks an entry of the verb table, and that
 * entry's parser reads the rest through ScriptLine. The readers report bad input by throwing
 * ScriptLineError, which is caught line by line, so one bad line does not hide the next. An
 * include is parsed on the spot into the same PlayScript, which keeps the commands in reading
 * order.
 */
#include "app/PlayScript.h"

#include "app/PlayVerbs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace dog {

namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// Gives an empty list for a blank or comment line. `""` still gives a token, empty but marked
// quoted, so an empty string can be passed as a value.
std::vector<ScriptToken> Tokenize(std::string_view line) {
    std::vector<ScriptToken> out;
    std::size_t i = 0;
    // '\r' counts as space because Parse cuts lines at '\n' only; otherwise the last word of a
    // line ending in "\r\n" would carry it.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (i < line.size()) {
        if (space(line[i])) {
            ++i;
            continue;
        }
        // Reached only between tokens, so a '#' inside a bare word stays part of it: `a#b` is one
        // word.
        if (line[i] == '#') break;
        ScriptToken t;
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
            if (!closed) throw ScriptLineError("unterminated quoted string");
            // Without this, `"a"b` would quietly become two tokens.
            if (i < line.size() && !space(line[i]) && line[i] != '#')
                throw ScriptLineError("a quoted string must be followed by a space");
        } else {
            while (i < line.size() && !space(line[i])) {
                if (line[i] == '"')
                    throw ScriptLineError("a quote in the middle of '" + t.text +
                                          "...'; quote the whole word");
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return out;
}

// from_chars stops at the first character it can't use, so the end pointer is compared to refuse
// "12x". It skips no leading space, takes no '+', and reports a number too big for int as an
// error.
std::optional<int> WholeInt(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// from_chars also reads "inf" and "nan"; the isfinite test keeps them out of waits, counts of
// seconds and comparisons.
std::optional<double> WholeNumber(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

}  // namespace

// Moves on only when there is a token. The reference points into this line's own tokens, so it
// must not outlive the ScriptLine.
const ScriptToken& ScriptLine::Take(const char* what) {
    if (AtEnd()) throw ScriptLineError(std::string("missing ") + what + " (" + Usage() + ")");
    return tokens_[next_++];
}

std::string ScriptLine::OneOf(const char* what, std::initializer_list<std::string_view> choices) {
    const ScriptToken& t = Take(what);
    // A quoted token never matches, so a name that happens to be spelled like a keyword can be
    // told apart by quoting it.
    for (auto c : choices)
        if (!t.quoted && t.text == c) return t.text;
    std::string list;
    for (auto c : choices) list += (list.empty() ? "" : "|") + std::string(c);
    throw ScriptLineError("expected " + list + " after '" + Said() + "', found '" + t.text + "'");
}

double ScriptLine::Number(const char* what) {
    const ScriptToken& t = Take(what);
    auto v = t.quoted ? std::nullopt : WholeNumber(t.text);
    if (!v) throw ScriptLineError("'" + t.text + "' is not a number (" + what + ")");
    return *v;
}

CompareOp ScriptLine::Op() {
    const ScriptToken& t = Take("a comparison");
    static const std::pair<std::string_view, CompareOp> kOps[] = {
        {"==", CompareOp::Eq}, {"!=", CompareOp::Ne}, {"<", CompareOp::Lt},
        {"<=", CompareOp::Le}, {">", CompareOp::Gt},  {">=", CompareOp::Ge}};
    if (!t.quoted)
        for (auto& [text, op] : kOps)
            if (t.text == text) return op;
    throw ScriptLineError("'" + t.text + "' is not a comparison (use == != < <= > >=)");
}

// nullopt means no count was written, which differs from `count 0`, a real count of zero. Anything
// else left on the line must begin with `count`.
std::optional<int> ScriptLine::Count() {
    if (AtEnd()) return std::nullopt;
    OneOf("count", {"count"});
    const ScriptToken& t = Take("a count");
    auto n = t.quoted ? std::nullopt : WholeInt(t.text);
    if (!n || *n < 0)
        throw ScriptLineError("'" + t.text + "' is not a count (a whole number, 0 or more)");
    return n;
}

// Called after a verb's parser, so leftover words are an error and not ignored.
void ScriptLine::End() {
    if (!AtEnd()) throw ScriptLineError("unexpected '" + Peek().text + "' after '" + Said() + "'");
}

std::string ScriptLine::Usage() const {
    return usage_.empty() ? "see the verbs at the top of PlayScript.h" : usage_;
}

std::string ScriptLine::Said() const {
    std::string s;
    for (std::size_t i = 0; i < next_ && i < tokens_.size(); ++i)
        s += (i ? " " : "") + tokens_[i].text;
    return s;
}

// Splits at the last ':', since the path may hold one itself: "tag:Player:Dog.speed" gives path
// "tag:Player", type "Dog" and member "speed".
MemberRef ParseMemberRef(const std::string& text, const char* what) {
    MemberRef m;
    std::string rest = text;
    if (auto colon = text.rfind(':'); colon != std::string::npos) {
        m.path = text.substr(0, colon);
        rest = text.substr(colon + 1);
        if (m.path.empty()) throw ScriptLineError("empty object path before ':' in '" + text + "'");
    }
    auto dot = rest.find('.');
    // Demands exactly one dot with text on both sides, so ".x", "A." and "A.B.C" are all refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size() ||
        rest.find('.', dot + 1) != std::string::npos)
        throw ScriptLineError(std::string("expected TYPE.") + what + " or PATH:TYPE." + what +
                              ", found '" + text + "'");
    m.type = rest.substr(0, dot);
    m.member = rest.substr(dot + 1);
    return m;
}

// The order of the tests decides the kind. Quotes come first, so "3" in quotes is a String; whole
// numbers come before floats, because WholeNumber would accept them too. So 3 is an Int, while
// 3.5, or 3000000000 with a 32-bit int, is a Float.
ScriptValue ParseCallArgument(const ScriptToken& t) {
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
        // Only `f` is set here; `i` stays 0 for a Float.
        v.f = *f;
    } else if (t.text.size() > 1 && t.text[0] == '@') {
        // A lone '@' fails the size test and ends in the error below.
        v.kind = ScriptValue::Kind::Object;
        v.text = t.text.substr(1);
    } else {
        throw ScriptLineError(
            "'" + t.text +
            "' is not a value (a number, true/false, a quoted string or @Path/To/Object)");
    }
    return v;
}

// Unlike a call argument, an unquoted word is accepted here. `absent` is special only where the
// caller allows it: elsewhere it is a plain Word, and in quotes a String.
ScriptValue ParseExpectedValue(const ScriptToken& t, bool absentAllowed) {
    if (t.quoted) return {ScriptValue::Kind::String, t.text};
    if (absentAllowed && t.text == "absent") return {ScriptValue::Kind::Absent, t.text};
    if (t.text.starts_with('@'))
        throw ScriptLineError("'" + t.text + "': an expected value is not an object");
    if (t.text == "true" || t.text == "false" || WholeNumber(t.text)) return ParseCallArgument(t);
    // Bare words are what fields show: active, inactive, not-interactable, none.
    return {ScriptValue::Kind::Word, t.text};
}

std::optional<double> ParseScriptNumber(std::string_view text) {
    return WholeNumber(text);
}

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
    // Reached only by a value outside the enum; it also gives every path a return.
    return "?";
}

// Tries plain seconds first, then sums number and unit pairs: "1h30m" is 3600 + 1800 = 5400. Units
// may come in any order and repeat, so "5s5s" is 10. A minus sign is refused in both forms.
std::optional<double> ParseDuration(std::string_view text) {
    if (auto plain = WholeNumber(text)) return *plain >= 0 ? plain : std::nullopt;
    double total = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'))
            ++i;
        // Either no digits stood before the unit, or the text ran out before one: "1h30" is
        // malformed, not 1 h 30 s.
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
    // Empty text skips the loop and would otherwise pass as 0 seconds.
    return text.empty() ? std::nullopt : std::optional<double>(total);
}

PlayScript ParsePlayScript(std::string_view text, std::string file) {
    return ParsePlayScript(text, std::move(file), PlayVerbs::Standard());
}

namespace {

// Included scripts nest no deeper than this; a cycle is caught sooner.
constexpr int kMaxIncludeDepth = 16;

// Parse and Include call each other, one level for each nested file, all adding to the same
// script. `open` is the stack of canonical paths that exposes a cycle.
struct Includer {
    const PlayVerbs& verbs;
    std::vector<std::string> open;  // the files being read, outermost first

    // `from` is empty for the outermost script. For an included one it is the " (included from
    // ...)" tail, which grows with each level, so an error shows the whole chain.
    void Parse(std::string_view text, const std::string& file, const std::string& from,
               PlayScript& script) {
        int lineNo = 0;
        std::size_t pos = 0;
        // `<=` with pos = end + 1 handles a last line that has no newline: for "a", end is 1 and
        // pos becomes 2, past the size. A trailing newline only adds one blank line, which is
        // skipped.
        while (pos <= text.size()) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            ++lineNo;
            pos = end + 1;
            const std::string where = file + ":" + std::to_string(lineNo) + from;
            try {
                auto tokens = Tokenize(line);
                if (tokens.empty()) continue;
                ScriptLine l(std::move(tokens));
                Command c;
                c.verb = l.Word("a verb");
                // Handled before the table lookup, so a table verb with this name would not be
                // reached.
                if (c.verb == "include") {
                    l.SetUsage("usage: include FILE (relative to this script)");
                    std::string name = l.Word("a play script to include");
                    l.End();
                    // If the file can't be opened, the throw is caught below and reported at this
                    // include line; bad lines inside the file are reported at their own positions.
                    Include(name, file, where, script);
                    continue;
                }
                c.def = verbs.Find(c.verb);
                if (!c.def)
                    throw ScriptLineError("unknown verb '" + c.verb + "' (include, " +
                                          Join(verbs.Names()) + ")");
                l.SetUsage("usage: " + c.def->help);
                c.def->parse(l, c);
                l.End();
                c.line = lineNo;
                if (!from.empty()) c.where = where;
                // Reached only when the whole line parsed, so a bad line adds an error and no
                // command.
                script.commands.push_back(std::move(c));
            } catch (const ScriptLineError& e) {
                script.errors.push_back(where + ": " + e.what());
            }
        }
    }

    void Include(const std::string& name, const std::string& file, const std::string& where,
                 PlayScript& script) {
        namespace fs = std::filesystem;
        // Relative to the folder of the script that holds the include, not the working directory.
        // An absolute name replaces the folder altogether.
        fs::path target = fs::path(file).parent_path() / name;
        std::error_code ec;
        if (!fs::is_regular_file(target, ec))
            throw ScriptLineError("cannot include '" + name + "': no play script at " +
                                  target.string());
        // Made canonical so that different spellings of one file, such as `x/../b` and `b`,
        // compare equal.
        std::string key = fs::weakly_canonical(target, ec).string();
        for (auto& o : open)
            if (o == key) throw ScriptLineError("include cycle: '" + name + "' is already open");
        if (static_cast<int>(open.size()) >= kMaxIncludeDepth)
            throw ScriptLineError("includes nest more than " + std::to_string(kMaxIncludeDepth) +
                                  " deep");
        std::ifstream in(target, std::ios::binary);
        if (!in) throw ScriptLineError("cannot read '" + target.string() + "'");
        std::stringstream text;
        text << in.rdbuf();
        // Pushed only while the file is being read. Parse catches the line errors itself, so the
        // pop is reached, and the same file may be included again later without looking like a
        // cycle.
        open.push_back(key);
        Parse(text.str(), target.string(), " (included from " + where + ")", script);
        open.pop_back();
    }
};

}  // namespace

// `verbs` is only borrowed, and each command keeps the pointer that Find gave, so the table
// entries must outlive the returned script.
PlayScript ParsePlayScript(std::string_view text, std::string file, const PlayVerbs& verbs) {
    PlayScript script;
    script.file = std::move(file);
    Includer inc{verbs, {}};
    std::error_code ec;
    // The text may come with a name that is no file on disk. When it is one, it goes on the stack
    // first, so a script that includes itself is caught at once.
    if (std::filesystem::is_regular_file(script.file, ec))
        inc.open.push_back(std::filesystem::weakly_canonical(script.file, ec).string());
    inc.Parse(text, script.file, "", script);
    return script;
}

// Failures come back as a script with one error and no commands, so callers need to look at
// `errors` before running anything.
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
