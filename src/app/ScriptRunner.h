#pragma once
// Runs a parsed play script against an App, headless.
//
// Checks are every `expect`, every `wait-until` and every `tap` (a tap of a
// missing, inactive, disabled or non-interactable button fails). A failed
// check prints one line "file:line: expected ..., found ..." on `out` and the
// run goes on. A script error (an unknown type or path in `call`, a verb this
// build has no subsystem for, several candidates for TYPE) prints
// "file:line: message" on `err` and stops the run. The run always ends with
// "N passed, M failed" on `out`. Once the game quits (Application::Quit) no
// more frames run: waits return at once, checks still read the final state.
#include <iosfwd>
#include <string>

#include "app/PlayScript.h"

namespace dog {

class App;
class Component;
class SceneObject;

class ScriptRunner {
  public:
    // Keeps references to all three; they must outlive the runner.
    ScriptRunner(App& app, std::ostream& out, std::ostream& err);

    // Exit code: 0 every check passed, 1 a check failed, 2 a parse or script error.
    int Run(const PlayScript& script);

    int passed() const { return passed_; }
    int failed() const { return failed_; }

    // What verbs use (PlayVerbs.h): the app, the output, checks and stops.
    App& app() { return app_; }
    std::ostream& out() { return out_; }
    // A check: counts a pass, or prints "file:line: expected ..., found ..." and counts a failure.
    void Check(const Command& c, bool ok, const std::string& expected, const std::string& found);
    // A script error: ends the run with "file:line: message" (exit 2).
    [[noreturn]] void Stop(const std::string& message);
    void RequireStarted(const Command& c);
    // A scene the game asked for that failed to load is bad data: the run stops (exit 2).
    void StopOnFailedLoad();
    // An object by path, or tag:TAG for the first active object with that tag.
    SceneObject* FindObject(const std::string& pathOrTag) const;
    // The one component that PATH:TYPE.X or TYPE.X names; Stop()s naming the candidates.
    Component& FindMember(const MemberRef& m, const char* what);

    // The app's own verbs (CoreVerbs.cpp).
    void Start(const Command& c);
    void Wait(const Command& c);
    void WaitUntilScene(const Command& c);
    void Tap(const Command& c);
    void Call(const Command& c);
    void Touch(const Command& c);
    void Move(const Command& c);
    void ExpectStore(const Command& c);
    void ExpectText(const Command& c);
    void ExpectField(const Command& c);
    void ExpectCount(const Command& c, int have, const std::string& what);
    void DumpStore();
    void DumpScene();

  private:
    App& app_;
    std::ostream& out_;
    std::ostream& err_;
    const PlayScript* script_ = nullptr;
    int passed_ = 0;
    int failed_ = 0;
    std::size_t failedLoadsSeen_ = 0;
};

// True when `found` OP `expected`: numerically (tolerance 1e-4, relative above 1)
// when both read as numbers, else as strings.
bool CompareShown(const std::string& found, CompareOp op, const std::string& expected);

}  // namespace dog
