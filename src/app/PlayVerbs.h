#pragma once
// The play-script verb table. A verb is its first word, a usage line, a parser
// that fills a Command from the rest of its line and a runner that acts on it.
// The app's own verbs come first; each subsystem adds its own in
// RegisterPlayVerbs (Registration.cpp), so a new verb touches neither the
// parser nor the runner.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dog {

class ScriptLine;
class ScriptRunner;
struct Command;

struct VerbDef {
    std::string name;  // the first word of the line
    std::string help;  // one usage line, shown in errors and lists
    // Reads the words after the verb (the verb itself is already taken);
    // throws ScriptLineError. The table checks the line ends after it.
    std::function<void(ScriptLine&, Command&)> parse;
    // Runs one parsed command; a script error goes through ScriptRunner::Stop.
    std::function<void(ScriptRunner&, const Command&)> run;
};

class PlayVerbs {
  public:
    // A verb of the same name is replaced (a subsystem's real verb over a stand-in).
    void Add(VerbDef verb);
    const VerbDef* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    std::string Help() const;  // every usage line, one a line

    // The app's verbs and every subsystem's, built once on first use.
    static const PlayVerbs& Standard();

  private:
    std::vector<std::unique_ptr<VerbDef>> verbs_;  // stable addresses: commands point here
};

// Seconds a verb waits or plays for: 0 to an hour (a longer one is a typo that
// would hang the run); anything else is a script error naming `what`.
double WaitSeconds(double seconds, const char* what);

// start, wait, tap, call, touch, key, button, move, net, clock, app, expect, dump...
void AddCoreVerbs(PlayVerbs& verbs);
// drive to PATH|guide [run] [within S] (DriveVerb.cpp).
void AddDriveVerb(PlayVerbs& verbs);
// drag PATH to FRACTION: a finger along a slider (DragVerb.cpp).
void AddDragVerb(PlayVerbs& verbs);
// Each subsystem's verbs (Registration.cpp).
void RegisterPlayVerbs(PlayVerbs& verbs);

}  // namespace dog
