/*
 * Reads the command line with CLI11 and starts one of five jobs: play in a window, a headless
 * script run, a store command, scene validation or scene flattening. Options are bound to local
 * variables that hold their defaults until app.parse fills them, so the dispatch has to come after
 * it. The chosen job's return value becomes the exit code. For the two play modes an empty scene
 * or store path means the option was not given, and the default takes its place.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/ScenesValidate.h"
#include "app/ScriptRunner.h"
#include "app/StoreCommand.h"
#ifdef DOG_HAS_RENDER
#include "platform/render/Window.h"
#endif

namespace dog {

namespace {

// Raw values of the run command. An empty path means the option was not given, and RunHeadless
// then picks the default, skips the output file or, for the script, refuses to start.
struct RunArgs {
    bool headless = false;
    std::string script;
    std::string store;
    std::string seed;  // checked here: CLI11 wraps "-1" round to a huge unsigned seed
    std::string analyticsOut;
    std::string logOut;
    int fps = 60;
    std::string scenes;
    bool freshStore = false;
};

constexpr const char* kHeadlessHint =
    "to play headless: dogsim run --headless --script FILE (see dogsim run --help)";

struct WindowArgs {
    std::string screenshot;
    double after = 3.0;
    // 0 means the option was absent, since the command line accepts 1 and up.
    int benchFrames = 0;
    int msaa = -1;  // the window chooses
    float renderScale = 1.0f;
    int width = 1280, height = 720;
    std::string start = "Firstloading";
    std::string store;
    std::string scenes;
    std::vector<std::string> taps, holds, releases;  // each "SECONDS:TARGET"
};

// "SECONDS:TARGET" of a timed window action: the seconds and the rest, or
// nothing when the text is not of that form.
std::optional<std::pair<double, std::string>> SplitTimed(const std::string& text) {
    // The first colon splits, so the target may hold further colons: "2.5:a:b" gives 2.5 and
    // "a:b".
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    try {
        std::size_t used = 0;
        // stod stops at the first character it cannot use and reports the count in used: "2x:Play"
        // gives used 1 against a colon at 2, which the next line refuses.
        const double at = std::stod(text.substr(0, colon), &used);
        // The range is written as a negated test so that NaN, which fails both comparisons, is
        // refused as well.
        if (used != colon || !(at >= 0.0 && at <= 3600.0)) return std::nullopt;
        return std::pair{at, text.substr(colon + 1)};
    } catch (const std::exception&) {
        // stod throws when there is no number at all or it does not fit a double.
        return std::nullopt;
    }
}

const CLI::Validator kTimed(
    [](std::string& text) {
        // CLI11 takes an empty result as valid and any other text as the error to show.
        return SplitTimed(text)
                   ? std::string()
                   : "expected SECONDS:TARGET with 0..3600 seconds, got '" + text + "'";
    },
    "SECONDS:TARGET");

// Plays in a window; without one (no display, or a build without rendering)
// says how to run headless instead.
int PlayInWindow(const WindowArgs& a, std::ostream& err) {
#ifdef DOG_HAS_RENDER
    // Tested before the App is built, so a start without a display opens no store.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        err << "dogsim: no display to open a window on\n" << kHeadlessHint << '\n';
        return 2;
    }
    AppOptions o;
    o.headless = false;
    o.scenesDir = a.scenes.empty() ? DefaultScenesDir() : std::filesystem::path(a.scenes);
    // AppOptions takes an empty store path as memory only, so the default file has to be filled in
    // here or settings would not be kept.
    o.storePath = a.store.empty() ? SettingsStore::DefaultPath() : std::filesystem::path(a.store);
    App app(o);
    if (!app.Boot(a.start)) return 2;
    WindowOptions w;
    w.screenshotPath = a.screenshot;
    w.afterSeconds = a.after;
    w.benchFrames = a.benchFrames;
    w.msaa = a.msaa;
    w.renderScale = a.renderScale;
    w.width = a.width;
    w.height = a.height;
    // Actions are listed by kind, taps before holds before releases, and not sorted by time here:
    // a tap at 5 seconds stands before a hold at 1.
    auto add = [&](const std::vector<std::string>& list, WindowAction::Kind kind) {
        for (const std::string& text : list) {
            auto [at, target] = *SplitTimed(text);  // checked when the command line was read
            w.actions.push_back({at, kind, target});
        }
    };
    add(a.taps, WindowAction::Kind::Tap);
    add(a.holds, WindowAction::Kind::Hold);
    add(a.releases, WindowAction::Kind::Release);
    return RunWindow(app.world(), app.store(), app.console(), w);
#else
    (void)a;
    err << "dogsim: this build has no window (built without rendering)\n" << kHeadlessHint << '\n';
    return 2;
#endif
}

int RunHeadless(const RunArgs& a, bool seedGiven, std::ostream& out, std::ostream& err) {
    if (!a.headless) {
        err << "dogsim run: only --headless runs are in this build\n" << kHeadlessHint << '\n';
        return 2;
    }
    if (a.script.empty()) {
        err << "dogsim run --headless: a --script FILE is needed\n";
        return 2;
    }
    std::uint64_t seed = 0;
    if (seedGiven) {
        const char* end = a.seed.data() + a.seed.size();
        // from_chars skips no spaces and takes no plus sign. "12x" parses as 12 but stops short of
        // end, and 18446744073709551616, one above the maximum, sets ec; both are refused below.
        const auto [ptr, ec] = std::from_chars(a.seed.data(), end, seed);
        if (a.seed.empty() || a.seed[0] == '-' || ec != std::errc() || ptr != end) {
            err << "dogsim run: --seed takes a whole number from 0 to "
                << std::numeric_limits<std::uint64_t>::max() << ", not '" << a.seed << "'\n";
            return 2;
        }
    }
    // The script is loaded before the App exists, so a faulty one ends the run with the store
    // unopened and, under --fresh-store, undeleted.
    PlayScript script = LoadPlayScript(a.script);
    if (!script.errors.empty()) {
        for (auto& e : script.errors) err << e << '\n';
        return 2;
    }
    AppOptions o;
    o.scenesDir = a.scenes.empty() ? DefaultScenesDir() : std::filesystem::path(a.scenes);
    o.storePath = a.store.empty() ? SettingsStore::DefaultPath() : std::filesystem::path(a.store);
    o.freshStore = a.freshStore;
    // Without --seed the optional stays empty and App makes no call to Seed; passing the 0 from
    // above would fix the seed at 0 instead.
    if (seedGiven) o.seed = seed;
    o.logOut = a.logOut;
    o.analyticsOut = a.analyticsOut;
    o.fps = a.fps;
    o.headless = true;
    App app(o);
    // App itself carries on without its log, but a run that asked for the file ends here with code
    // 2. o still holds the path because App was given a copy.
    if (!o.logOut.empty() && !app.logFileOpen()) {
        err << "dogsim run: cannot write the log file " << o.logOut << '\n';
        return 2;
    }
    if (!o.analyticsOut.empty() && !app.analyticsFileOpen()) {
        err << "dogsim run: cannot write the analytics file " << o.analyticsOut << '\n';
        return 2;
    }
    ScriptRunner runner(app, out, err);
    return runner.Run(script);
}

int RunStore(const std::string& action, const std::vector<std::string>& args,
             const std::string& store, std::ostream& out, std::ostream& err) {
    // get takes KEY, set takes KEY TYPE VALUE as in "set coins int 5", list and reset take
    // nothing. An unknown action skips this test and goes on to RunStoreCommand.
    const std::size_t wanted = action == "get" ? 1 : action == "set" ? 3 : 0;
    if ((action == "list" || action == "reset" || action == "get" || action == "set") &&
        args.size() != wanted) {
        err << "dogsim store: usage: store list | store get KEY | store set KEY int|float|string "
               "VALUE | "
               "store reset [--store PATH]\n";
        return 2;
    }
    StoreCommandArgs s;
    s.action = action;
    if (!args.empty()) s.key = args[0];
    if (args.size() == 3) s.type = args[1], s.value = args[2];
    s.store = store;
    Console console;
    return RunStoreCommand(s, console, out, err);
}

}  // namespace

int RunCli(int argc, char** argv) {
    return RunCli(argc, argv, std::cout, std::cerr);
}

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"dogsim: a 3D dog game. Without a command it plays in a window.", "dogsim"};
    // Zero subcommands is allowed and means play in a window; two are refused.
    app.require_subcommand(0, 1);
    app.footer("Exit codes: 0 success, 1 a failed expectation, 2 bad usage, script or data.");

    WindowArgs window;
    app.add_option("--screenshot", window.screenshot,
                   "Save a PNG of the window after --after seconds, then exit");
    app.add_option("--after", window.after, "Seconds of play before the screenshot")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--bench-frames", window.benchFrames,
                   "Time N frames in the window, print their distribution and the draw calls, exit")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--msaa", window.msaa,
                   "Multisampling samples per pixel (0 = none; default 4, or on software OpenGL "
                   "an edge-smoothing pass)")
        ->check(CLI::Range(0, 16));
    app.add_option("--render-scale", window.renderScale,
                   "Draw the 3D view at this fraction of the window's size each way and stretch "
                   "it to the window (default 1)")
        ->check(CLI::Range(0.25, 1.0));
    app.add_option("--width", window.width, "Window width (px)")->check(CLI::Range(64, 8192));
    app.add_option("--height", window.height, "Window height (px)")->check(CLI::Range(64, 8192));
    app.add_option("--start", window.start, "Scene to boot into (default: Firstloading)");
    app.add_option("--tap", window.taps, "SECONDS:PATH: tap the button at PATH after SECONDS")
        ->check(kTimed);
    app.add_option("--hold", window.holds, "SECONDS:KEY: hold KEY down from SECONDS on")
        ->check(kTimed);
    app.add_option("--release", window.releases, "SECONDS:KEY: let KEY go at SECONDS")
        ->check(kTimed);
    app.add_option("--store", window.store,
                   "Settings store file (default: " + SettingsStore::DefaultPath().string() + ")");
    app.add_option("--scenes", window.scenes,
                   "Scene folder (default: $DOGSIM_SCENES or the source tree's)");

    RunArgs run;
    CLI::App* runCmd =
        app.add_subcommand("run", "Run the game; --headless with a play script for tests and QA");
    runCmd->add_flag("--headless", run.headless, "No window; a fixed simulated clock");
    runCmd->add_option("--script", run.script, "Play script to run (see tests/scripts/*.play)");
    runCmd->add_option(
        "--store", run.store,
        "Settings store file (default: " + SettingsStore::DefaultPath().string() + ")");
    // The option itself is kept, because its count tells whether --seed was given.
    CLI::Option* seedOpt =
        runCmd->add_option("--seed", run.seed, "Seed of the game's random source");
    runCmd->add_option("--analytics-out", run.analyticsOut,
                       "Analytics events as JSON lines to FILE");
    runCmd->add_option("--log-out", run.logOut, "Console lines also to FILE");
    // The lower bound of 1 keeps App's fallback to 60 out of play here.
    runCmd->add_option("--fps", run.fps, "Simulated frames per second")->check(CLI::Range(1, 1000));
    runCmd->add_option("--scenes", run.scenes,
                       "Scene folder (default: $DOGSIM_SCENES or the source tree's)");
    runCmd->add_flag("--fresh-store", run.freshStore, "Delete the store file before opening it");

    std::string storeAction, storePath;
    std::vector<std::string> storeArgs;
    CLI::App* storeCmd = app.add_subcommand("store", "Read or change the settings store");
    storeCmd
        ->add_option("action", storeAction,
                     "list, get KEY, set KEY int|float|string VALUE, or reset")
        ->required();
    // The number of words is left open at this point; RunStore checks it against the action.
    storeCmd->add_option("args", storeArgs, "KEY, or KEY TYPE VALUE");
    storeCmd->add_option(
        "--store", storePath,
        "Settings store file (default: " + SettingsStore::DefaultPath().string() + ")");

    std::string scenesDir;
    CLI::App* scenesCmd = app.add_subcommand("scenes", "Scene files");
    // scenes alone is a usage error, so one of the two commands below is set whenever scenes is.
    scenesCmd->require_subcommand(1);
    CLI::App* validateCmd =
        scenesCmd->add_subcommand("validate", "Load every scene and template file");
    validateCmd->add_option("dir", scenesDir,
                            "Scene folder (default: $DOGSIM_SCENES or the source tree's)");
    std::string flattenName, flattenDir;
    CLI::App* flattenCmd = scenesCmd->add_subcommand(
        "flatten", "Print a scene with its includes and prefabs expanded, as the loader sees it");
    flattenCmd->add_option("name", flattenName, "Scene name")->required();
    // flatten takes the folder as an option, its positional argument being the scene name;
    // validate takes the folder positionally, into a variable of its own.
    flattenCmd->add_option("--scenes", flattenDir,
                           "Scene folder (default: $DOGSIM_SCENES or the source tree's)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and returns CLI11's own code: 0 for --help, which
        // stays 0, and others that are folded into 2 to match the footer.
        int code = app.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }

    // A CLI11 command tests true when it was on the command line.
    if (*runCmd) return RunHeadless(run, seedOpt->count() > 0, out, err);
    if (*storeCmd) return RunStore(storeAction, storeArgs, storePath, out, err);
    if (*validateCmd)
        return ValidateScenes(
            scenesDir.empty() ? DefaultScenesDir() : std::filesystem::path(scenesDir), out, err);
    if (*flattenCmd)
        return FlattenScene(
            flattenDir.empty() ? DefaultScenesDir() : std::filesystem::path(flattenDir),
            flattenName, out, err);
    return PlayInWindow(window, err);
}

}  // namespace dog
