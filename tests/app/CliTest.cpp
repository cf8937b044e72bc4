/*
 * Checks the command line at two levels. Most tests call RunCli in-process with string streams,
 * which is quick and keeps normal output apart from errors; the last one starts the real program
 * through the shell to see the exit codes a caller gets. The codes follow one scheme: 0 for
 * success, 1 for a failed expectation or an absent key, 2 for bad usage or a script that cannot be
 * parsed. Separate calls share nothing but files, so the store tests pass the same database path
 * each time.
 */
#include "app/Cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "app/AppTestSupport.h"
#include "support/SourcePaths.h"

namespace dog::test {
namespace {

struct CliResult {
    int code;
    std::string out, err;
};

// Takes the arguments by value because argv needs writable characters that outlive the call.
CliResult Cli(std::vector<std::string> args) {
    args.insert(args.begin(), "dogsim");
    std::vector<char*> argv;
    // The pointers refer to the strings inside args, so args must not change after this loop.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    // argc leaves out the closing null: Cli({"store", "list"}) passes 3, for the program name and
    // two arguments, while argv holds four pointers.
    int code = RunCli(static_cast<int>(args.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, HelpExitsZero) {
    CliResult r = Cli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, "run")) << r.out;
    EXPECT_TRUE(Has(r.out, "store")) << r.out;
    EXPECT_TRUE(Has(r.out, "scenes")) << r.out;
    EXPECT_EQ(Cli({"run", "--help"}).code, 0);
}

TEST(Cli, BadUsageExitsTwo) {
    TempDir dir;
    // This script is valid, so the cases that use it can be refused for nothing but the option
    // under test.
    auto script = dir.Write("ok.play", "expect store k == absent\n").string();
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate"},
        {"--nope"},
        {"run", "--headless"},        // no script
        {"run", "--script", script},  // not headless: no window in this build
        {"run", "--headless", "--script", script, "--fps", "0"},
        {"run", "--headless", "--script", script, "--seed", "many"},
        {"run", "--headless", "--script", script, "--seed", "-1"},
        {"run", "--headless", "--script", script, "--seed", "18446744073709551616"},
        {"run", "--headless", "--script", dir.path().string()},  // a folder
        {"run", "--headless", "--script", dir.Write("empty.play", "").string()},
        {"run", "--headless", "--script", dir.Write("blank.play", "# nothing\n\n").string()},
        {"run", "--headless", "--script", (dir.path() / "missing.play").string()},
        {"store"},
        {"store", "get"},
        {"store", "set", "k", "int"},
        {"store", "set", "k", "int", "five", "--store", (dir.path() / "s.db").string()},
        {"store", "list", "extra"},
        {"store", "frob"},
        {"scenes"},
        {"scenes", "validate", (dir.path() / "nowhere").string()},
    };
    // The seed 18446744073709551616 in the table is 2 to the power 64, one more than an unsigned
    // 64-bit number can hold, so it must be refused and not wrapped to 0.
    for (auto& args : cases) {
        CliResult r = Cli(args);
        std::string joined;
        for (auto& a : args) joined += a + " ";
        EXPECT_EQ(r.code, 2) << joined << "\n" << r.out << r.err;
        // The code alone is not enough: the user must also be told something, and on the error
        // stream.
        EXPECT_FALSE(r.err.empty()) << joined;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "s.db"));  // a refused set touches nothing
    // A render scale outside 0.25 to 1 is refused by name before any window opens.
    for (const char* scale : {"0", "2"}) {
        CliResult r = Cli({"--render-scale", scale});
        EXPECT_EQ(r.code, 2) << scale;
        EXPECT_NE(r.err.find("--render-scale"), std::string::npos) << r.err;
    }
}

TEST(Cli, WithoutADisplayItExplainsHowToRunHeadless) {
    // Without a command it plays in a window; with no display it says what to do instead.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    CliResult r = Cli({});
    // The environment belongs to the whole process, so the display is put back for the tests that
    // follow. It was copied into a string earlier because unsetting the variable can invalidate
    // the pointer from getenv.
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "dogsim run --headless --script FILE")) << r.err;
}

// Each call opens the store anew, so a value read back has gone through the file.
TEST(Cli, StoreRoundTripAndAbsentKey) {
    TempDir dir;
    const std::string db = (dir.path() / "s.db").string();
    EXPECT_EQ(Cli({"store", "set", "coins", "int", "5", "--store", db}).code, 0);
    EXPECT_EQ(Cli({"store", "set", "vol", "float", "-1.5", "--store", db}).code,
              0);  // a negative value, not an option
    CliResult get = Cli({"store", "get", "coins", "--store", db});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "5\n");
    CliResult absent = Cli({"store", "get", "nothing", "--store", db});
    // An absent key gives 1 and prints nothing to the output, so a shell script can tell it from a
    // bad command, which gives 2.
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(Cli({"store", "list", "--store", db}).out, "coins int 5\nvol float -1.5\n");
    EXPECT_EQ(Cli({"store", "reset", "--store", db}).code, 0);
    // The key that was read successfully above is now absent, which shows that the reset reached
    // the file.
    EXPECT_EQ(Cli({"store", "get", "coins", "--store", db}).code, 1);
}

TEST(Cli, DefaultScenesFolderFollowsTheEnvironment) {
    // The variable wins when it is set; without it the folder falls back to scenes under the
    // source tree, checked below.
    ASSERT_EQ(::setenv("DOGSIM_SCENES", "/some/scenes", 1), 0);
    EXPECT_EQ(DefaultScenesDir(), std::filesystem::path("/some/scenes"));
    ::unsetenv("DOGSIM_SCENES");
    EXPECT_EQ(DefaultScenesDir(), std::filesystem::path(SourceDir()) / "scenes");
}

TEST(Cli, LogOutGetsTheConsoleLines) {
    TempDir dir;
    AppOptions o;
    o.scenesDir = dir.path();
    o.consoleToStderr = false;
    o.registerTypes = RegisterTestTypes;
    // The logs folder does not exist yet, so opening the log has to create it.
    o.logOut = (dir.path() / "logs" / "run.log").string();
    {
        // The inner scope destroys the App before the file is read, so the log has been closed and
        // its lines written out.
        App app(o);
        EXPECT_TRUE(app.logFileOpen());
        app.console().Log("hello from the test");
    }
    std::ifstream in(o.logOut);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(Has(text.str(), "hello from the test")) << text.str();
}

// The real binary, for exit codes as a shell sees them.
int RunBinary(const std::string& args, const std::filesystem::path& output) {
    // The redirection truncates the file, so after each run it holds that run's text alone, with
    // output and errors together.
    std::string cmd = DogsimBin() + " " + args + " >" + output.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. The code can be taken out only after a
    // normal exit; a program ended by a signal yields -1, which matches no expected value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Cli, BinaryExitCodesAndFreshStore) {
    TempDir dir;
    dir.Write("scenes/Empty.scene.json",
              R"json({"objects": [ {"id": "root", "name": "Root"} ]})json");
    const auto scenes = (dir.path() / "scenes").string();
    const auto db = (dir.path() / "s.db").string();
    const auto out = dir.path() / "out.txt";
    auto pass = dir.Write("pass.play", "start Empty\nwait 0.5\nexpect active Root\n").string();
    auto fail =
        dir.Write("fail.play", "start Empty\nexpect inactive Root\nexpect scene Empty\n").string();
    auto bad = dir.Write("bad.play", "start Empty\nexpect nonsense\n").string();
    auto absent = dir.Write("absent.play", "expect store k == absent\n").string();
    const std::string common = " --store " + db + " --scenes " + scenes;

    // The script has one expect line, and the start and wait lines do not count, hence 1 passed.
    EXPECT_EQ(RunBinary("run --headless --script " + pass + common, out), 0) << ReadFile(out);
    EXPECT_TRUE(Has(ReadFile(out), "1 passed, 0 failed")) << ReadFile(out);

    // The second line fails and the third still runs and passes, so one failure does not stop the
    // script, yet it decides the exit code.
    EXPECT_EQ(RunBinary("run --headless --script " + fail + common, out), 1);
    EXPECT_TRUE(Has(ReadFile(out), fail + ":2: expected Root inactive, found it active"))
        << ReadFile(out);
    EXPECT_TRUE(Has(ReadFile(out), "1 passed, 1 failed")) << ReadFile(out);

    // A line that cannot be parsed is a usage error, reported with the script's path and line
    // number like a failed expectation but with code 2.
    EXPECT_EQ(RunBinary("run --headless --script " + bad + common, out), 2);
    EXPECT_TRUE(Has(ReadFile(out), bad + ":2: ")) << ReadFile(out);

    // A key left by an earlier run is gone only with --fresh-store.
    EXPECT_EQ(RunBinary("store set k int 1 --store " + db, out), 0);
    EXPECT_EQ(RunBinary("run --headless --script " + absent + common, out), 1);
    EXPECT_EQ(RunBinary("run --headless --script " + absent + common + " --fresh-store", out), 0)
        << ReadFile(out);
    // Reading the key with a separate command shows that the fresh store removed it from the file
    // and did not merely hide it during the run.
    EXPECT_EQ(RunBinary("store get k --store " + db, out), 1);

    EXPECT_EQ(RunBinary("scenes validate " + scenes, out), 0) << ReadFile(out);
}

}  // namespace
}  // namespace dog::test
