/*
 * Gives the app tests a scene folder on disk, component types that record what was done to them,
 * and a fixture that runs script text against both. The fixture writes two scenes into a temporary
 * folder, builds an App over it with the test types registered, and hands the parsed script to a
 * ScriptRunner. Buttons in the scene call operations by name on the test components, so a tap can
 * be checked through a plain field. Exit code and both output streams come back as one value,
 * while the App stays alive for a closer look.
 */
#pragma once
// Shared by the app tests: a throwaway folder, a small scene on the real UI
// (taps are decided by the UI's own hit-test), and a helper that runs a play
// script against a scene folder in-process.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "app/AppTypes.h"
#include "app/PlayScript.h"
#include "app/ScriptRunner.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Application.h"
#include "platform/engine/Binding.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Ui.h"
#include "platform/engine/World.h"

namespace dog::test {

class TempDir {
  public:
    TempDir() {
        // The process id keeps parallel test programs apart and the counter keeps folders within
        // one process apart: process 4242 gets dogsim-app-4242-0, then dogsim-app-4242-1.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("dogsim-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that was killed may carry this name.
        // Its files must not leak into the new test.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a file system error, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the same folder a second time, possibly while the other owner still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Parent folders are made as needed, so "scenes/Empty.scene.json" works in a new folder. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk before
    // the path is returned. An existing file is replaced.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        auto p = path_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p;
    }

  private:
    std::filesystem::path path_;
};

class Counter : public Component {
  public:
    int n = 0;
    void Bump() { ++n; }
    // Lets a test see what happens when an operation called by name throws.
    void Boom() { throw std::runtime_error("boom"); }
    // These strings are what scene bindings and scripts use, so they must match the "op" values in
    // kTestScene.
    static void Describe(TypeBuilder<Counter>& t) {
        t.Field("n", &Counter::n).Op("Bump", &Counter::Bump).Op("Boom", &Counter::Boom);
    }
};

// One of a kind in the test scene: every argument kind, a label field, a
// scene load, analytics, quitting and pausing.
class Lonely : public Component {
  public:
    int n = 0;
    float ratio = 0.5f;
    Ref<SceneObject> target;
    Ref<Text> label;
    int pauses = 0;
    void Add(int k) { n += k; }
    void Scale(float f) { ratio *= f; }
    void Aim(SceneObject* o) { target = o; }
    void Load(std::string scene) { world().LoadScene(scene); }
    void Track(std::string event) { world().System<AnalyticsService>().LogEvent(event); }
    void Quit() { world().System<Application>().Quit(); }
    // Resuming arrives here with false and adds nothing, so the field counts pauses alone.
    void OnAppPause(bool paused) override { pauses += paused ? 1 : 0; }
    static void Describe(TypeBuilder<Lonely>& t) {
        t.Field("n", &Lonely::n)
            .Field("ratio", &Lonely::ratio)
            .Field("target", &Lonely::target)
            .Field("label", &Lonely::label)
            .Field("pauses", &Lonely::pauses)
            .Op("Add", &Lonely::Add)
            .Op("Scale", &Lonely::Scale)
            .Op("Aim", &Lonely::Aim)
            .Op("Load", &Lonely::Load)
            .Op("Track", &Lonely::Track)
            .Op("Quit", &Lonely::Quit);
    }
};

// The scene mixes UI types with the two test types, so all of them must be registered before it
// loads.
inline void RegisterTestTypes(TypeRegistry& r) {
    RegisterAppTypes(r);
    RegisterUi(r);
    r.Register<Counter>("Counter");
    r.Register<Lonely>("Lonely");
}

// Each button but Play fails to take a tap for its own reason: not interactable, inactive,
// disabled, covered, or under a disabled canvas. Cover sits at the same position as Under, is
// larger and comes later among the children, so it lies on top even though its image is half
// transparent.
constexpr const char* kTestScene = R"json({
  "objects": [
    { "id": "canvas", "name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
      { "id": "play", "name": "Play", "components": [ {"type": "RectTransform", "anchoredPosition": [-300, 0], "size": [120, 60]},
          {"type": "Image"}, {"type": "Text", "text": "Play now"},
          {"type": "Button", "onClick": [ {"target": "a", "component": "Counter", "op": "Bump"} ]} ] },
      { "id": "locked", "name": "Locked", "components": [ {"type": "Button", "interactable": false} ] },
      { "id": "hidden", "name": "Hidden", "active": false, "components": [ {"type": "Button"} ] },
      { "id": "off", "name": "Off", "components": [ {"type": "Button", "enabled": false} ] },
      { "id": "under", "name": "Under", "components": [ {"type": "RectTransform", "anchoredPosition": [300, 0], "size": [120, 60]},
          {"type": "Image"}, {"type": "Button", "onClick": [ {"target": "b", "component": "Counter", "op": "Bump"} ]} ] },
      { "id": "cover", "name": "Cover", "components": [ {"type": "RectTransform", "anchoredPosition": [300, 0], "size": [200, 200]},
          {"type": "Image", "color": [0, 0, 0, 0.5]} ] }
    ] },
    { "id": "shut", "name": "Shut", "components": [ {"type": "Canvas", "enabled": false} ], "children": [
      { "id": "behind", "name": "Behind", "components": [ {"type": "Button"} ] }
    ] },
    { "id": "a", "name": "A", "tag": "Player", "components": [ {"type": "Counter"} ] },
    { "id": "b", "name": "B", "position": [1, 2, 3], "components": [ {"type": "Counter"} ] },
    { "id": "solo", "name": "Solo", "components": [ {"type": "Lonely", "label": {"ref": "play", "component": "Text"}} ] }
  ]
})json";

struct ScriptResult {
    // Stays -1 until a run has finished, which no exit code from the runner should be mistaken
    // for.
    int code = -1;
    std::string out, err;
};

// A scene folder with Test and Other, and an App over it with the test types.
class ScriptFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("Test.scene.json", kTestScene);
        dir.Write("Other.scene.json", R"json({"objects": [ {"id": "x", "name": "X"} ]})json");
    }

    AppOptions Options() const {
        AppOptions o;
        o.scenesDir = dir.path();
        // Keeps console lines out of the test program's own error stream.
        o.consoleToStderr = false;
        o.registerTypes = RegisterTestTypes;
        return o;
    }

    // Runs `text` (as file "t.play") in a fresh App, kept in `app` for inspection.
    ScriptResult Run(const std::string& text, const std::function<void(App&)>& before = {}) {
        // The new App is built before the assignment destroys the previous one, so on a second run
        // both exist for a moment over the same folder.
        app = std::make_unique<App>(Options());
        // Runs after the App exists and before the script's first line, which is the place to
        // prepare state.
        if (before) before(*app);
        std::ostringstream out, err;
        ScriptRunner runner(*app, out, err);
        ScriptResult r;
        r.code = runner.Run(ParsePlayScript(text, "t.play"));
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    // Declared before app, so it is destroyed after it: the App goes away while its scene folder
    // still exists.
    TempDir dir;
    std::unique_ptr<App> app;
};

}  // namespace dog::test
