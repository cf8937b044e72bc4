/*
 * Runs short play scripts through the fixture's Run and compares the exit code, standard output
 * and error text with exact expectations. The codes form three outcomes: 0 when the checks pass, 1
 * when a check fails but the script goes on to its end, and 2 when the script itself is wrong and
 * stops. Messages start with "t.play:" and the script line, so adding a line to a script shifts
 * the numbers expected below it. Each Run starts a fresh game, which stays in `app` afterwards for
 * tests that look at the world, clock or console. The optional callback fills the store before the
 * first script line runs.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "platform/engine/Input.h"

namespace dog::test {
namespace {

// Drops trailing newlines first, since otherwise the text after the last newline would be empty.
// Used where the tally or an error is the last thing printed and the lines before it don't matter.
std::string LastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    // With no newline left the whole text is the last line: "a\nb\n" becomes "a\nb" and gives "b",
    // while "a\n" gives "a" and an empty text gives an empty line.
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

using ScriptRunnerTest = ScriptFixture;

TEST_F(ScriptRunnerTest, FailedChecksPrintOneLineEachAndTheRunGoesOn) {
    ScriptResult r =
        Run("start Test\n"
            "expect scene Test\n"
            "expect scene Other\n"
            "expect active Canvas/Play\n"
            "expect field Lonely.n == 7\n"
            "expect inactive Canvas/Hidden\n");
    EXPECT_EQ(r.code, 1);
    // The whole output is compared, which also fixes that passing checks print nothing. Five
    // `expect` lines give 3 + 2 in the tally; `start` is not counted.
    EXPECT_EQ(r.out,
              "t.play:3: expected scene Other, found scene Test\n"
              "t.play:5: expected Lonely.n == 7, found 0\n"
              "3 passed, 2 failed\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(ScriptRunnerTest, AllPassingExitsZero) {
    // The tally of 1 comes from the `expect` alone, as `start` and `wait` are actions and add
    // nothing to it.
    ScriptResult r = Run("start Test\nwait 0.1\nexpect scene Test\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "1 passed, 0 failed\n");
}

TEST_F(ScriptRunnerTest, ScriptErrorStopsTheRunAtOnce) {
    ScriptResult r =
        Run("start Test\n"
            "expect scene Test\n"
            "call Counter.Bump\n"
            "expect scene Other\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(
        r.err,
        "t.play:3: 2 live objects have a Counter: A, B; give PATH:Counter.Bump for the call\n");
    EXPECT_EQ(LastLine(r.out), "1 passed, 0 failed");  // line 4 never ran
}

TEST_F(ScriptRunnerTest, ParseErrorsRunNothing) {
    ScriptResult r = Run("start Test\nwiat 1\nexpect scene Other\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "t.play:2: unknown verb 'wiat'")) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(app->booted());
}

// One row of the error table: a script line that must stop the run, and a part of the message it
// must give.
struct ErrorCase {
    const char* line;
    const char* message;
    // Lets GoogleTest show a failing row as its script line; without it the parameter would be
    // printed as raw bytes of two pointers.
    friend std::ostream& operator<<(std::ostream& os, const ErrorCase& c) { return os << c.line; }
};

// Joins the script fixture, which supplies Run, with the parameter interface, which supplies
// GetParam, so that one test body serves the whole table.
class ScriptErrors : public ScriptFixture, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, AreNamedWithFileAndLine) {
    ScriptResult r = Run(std::string("start Test\n") + GetParam().line + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" test; the message itself may stand anywhere after it.
    EXPECT_EQ(r.err.rfind("t.play:2: ", 0), 0u) << r.err;
    EXPECT_TRUE(Has(r.err, GetParam().message)) << r.err;
}

// The rows lean on the Test scene: Lonely sits on one object, Solo, so its bare name resolves and
// appears in errors as Solo:Lonely, while Counter sits on both A and B and needs a path.
// DemoSpinner is a known type that no object there has, which gives a different error from the
// unknown type Nope. Changing that scene or Lonely's operations and fields changes the lists
// quoted in these messages.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptErrors,
    ::testing::Values(
        ErrorCase{"call Nope.Go", "there is no component type 'Nope'"},
        ErrorCase{"call Lonely.Fly",
                  "Lonely has no operation 'Fly' (it has: Add, Scale, Aim, Load, Track, Quit)"},
        ErrorCase{"call Lonely.Add", "Solo:Lonely.Add takes an int"},
        ErrorCase{"call Lonely.Add \"x\"", "takes an int, not a string"},
        ErrorCase{"call Lonely.Add 1.5", "takes an int, not a float"},
        ErrorCase{"call Lonely.Add @A", "takes an int, not an object"},
        ErrorCase{"call A:Counter.Bump 3", "A:Counter.Bump takes no argument"},
        ErrorCase{"call Missing:Counter.Bump", "no object at 'Missing'"},
        ErrorCase{"call Solo:Counter.Bump", "'Solo' has no Counter (it has: Lonely)"},
        ErrorCase{"call Lonely.Aim @Nowhere", "no object at 'Nowhere'"},
        ErrorCase{"call DemoSpinner.Toggle",
                  "no live object has a DemoSpinner (inactive ones: none)"},
        ErrorCase{"expect field Lonely.speed == 1",
                  "Lonely has no field 'speed' (it has: n, ratio, target, label, pauses)"},
        ErrorCase{"expect field Counter.n == 0", "2 live objects have a Counter: A, B"},
        ErrorCase{"call A:Counter.Boom", "A:Counter.Boom failed: Counter.Boom on 'A' threw: boom"},
        ErrorCase{"move Nowhere to 1,2,3", "no object at 'Nowhere' to move"},
        ErrorCase{"move A to Nowhere", "no object at 'Nowhere' to move to"},
        ErrorCase{"ads fill on rewardd", "'rewardd' is neither an ad format"},
        ErrorCase{"ads fail-load tertiary:banner", "'tertiary' is not an ad SDK"},
        ErrorCase{"ads reward", "ads reward: no rewarded ad is on screen"},
        ErrorCase{"ads close", "ads close: no full-screen ad is on screen"},
        ErrorCase{"ads paid 0.5", "ads paid: no ad is on screen"},
        ErrorCase{"expect ad popup shown", "'popup' is neither an ad format"},
        ErrorCase{"touch hold Jump", "this build has no touch controls"},
        ErrorCase{"start Test", "already started"},
        ErrorCase{"wait-until scene Nowhere", "there is no scene named 'Nowhere'"}));

// Covers three ways a script can lack a scene: the name is unknown, the file is there but its
// content is bad, or another verb comes before `start`. The first lists the known names so that a
// typo can be put right.
TEST_F(ScriptRunnerTest, StartNeedsAKnownSceneAndComesFirst) {
    ScriptResult r = Run("start Nowhere\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "t.play:1: there is no scene named 'Nowhere'")) << r.err;
    EXPECT_TRUE(Has(r.err, "(scenes: Other, Test)")) << r.err;

    // The file makes Broken a known name, so the next run gets past the name check and fails in
    // loading instead. The error then has to carry the file name and the JSON path down to the bad
    // component type.
    dir.Write("Broken.scene.json",
              R"json({"objects": [ {"id": "a", "components": [ {"type": "Nope"} ]} ]})json");
    r = Run("start Broken\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "t.play:1: scene 'Broken' failed to load: ")) << r.err;
    EXPECT_TRUE(Has(
        r.err, "Broken.scene.json: /objects/0/components/0/type: unknown component type 'Nope'"))
        << r.err;

    r = Run("wait 1\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "begin the script with `start")) << r.err;

    // The store and the clock need no scene.
    r = Run("clock advance 1h\nexpect store k == absent\n");
    // A key that was not set counts as absent, so this check passes without a scene having been
    // loaded.
    EXPECT_EQ(r.code, 0) << r.err;
}

// A tap is a click at the button's centre: what covers it takes the click.
TEST_F(ScriptRunnerTest, TapClicksOnlyALiveInteractableButtonNothingCovers) {
    // A tap counts as a check. One tap that lands plus the two field checks make 3 passed, and the
    // seven refused taps make 7 failed, without stopping the run. The final counts of 1 on A and 0
    // on B would show a click that got through a refused tap to a Counter.
    ScriptResult r =
        Run("start Test\n"
            "tap Canvas/Play\n"
            "tap Canvas/Locked\n"
            "tap Canvas/Hidden\n"
            "tap Canvas/Off\n"
            "tap Canvas/Missing\n"
            "tap Solo\n"
            "tap Shut/Behind\n"
            "tap Canvas/Under\n"
            "expect field A:Counter.n == 1\n"
            "expect field B:Counter.n == 0\n");
    EXPECT_EQ(r.code, 1);
    // Each refused tap has its own reason, so these texts also fix which condition is reported for
    // each object. For Shut/Behind the cause lies in the Canvas above the button, not in the
    // button itself.
    EXPECT_EQ(
        r.out,
        "t.play:3: expected a tappable button at Canvas/Locked, found it not interactable\n"
        "t.play:4: expected a tappable button at Canvas/Hidden, found it inactive\n"
        "t.play:5: expected a tappable button at Canvas/Off, found its Button disabled\n"
        "t.play:6: expected a tappable button at Canvas/Missing, found no object at that path\n"
        "t.play:7: expected a tappable button at Solo, found no Button on it\n"
        "t.play:8: expected a tappable button at Shut/Behind, found its Canvas on Shut disabled\n"
        "t.play:9: expected a tappable button at Canvas/Under, found covered by Canvas/Cover at "
        "its "
        "centre (940, 360)\n"
        "3 passed, 7 failed\n");
}

// Lonely is reached both by bare type and as Solo:Lonely, and the sum 3 + 4 = 7 proves that both
// spellings reach the same component. In the same way tag:Player reads the count of 1 that A has
// and B has not.
TEST_F(ScriptRunnerTest, CallConvertsArgumentsAndFieldsReadAsShown) {
    ScriptResult r =
        Run("start Test\n"
            "call Lonely.Add 3\n"
            "call Solo:Lonely.Add 4\n"
            "call Lonely.Scale 4\n"  // an int where a float is taken
            "call Lonely.Aim @B\n"
            "call A:Counter.Bump\n"
            "expect field Lonely.n == 7\n"
            "expect field Lonely.ratio == 2\n"
            "expect field Lonely.ratio > 1.5\n"
            "expect field Lonely.target == active\n"
            "expect field Lonely.label == \"Play now\"\n"
            "expect field A:Counter.n == 1\n"
            "expect field B:Counter.n == 0\n"
            "expect field tag:Player:Counter.n == 1\n");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // An object field is compared by state, not by name: after Aim @B the target reads as
    // `active`. The four calls are not counted, so the tally is the eight `expect` lines.
    EXPECT_EQ(r.out, "8 passed, 0 failed\n");
}

// A value of another type is a failed check, not a script error: the int 12 does not equal the
// string "12". A missing key equals `absent` and nothing else, so `gone == 0` fails too, and the
// message shows `absent` instead of a default value.
TEST_F(ScriptRunnerTest, ExpectStoreComparesWithTheKeysType) {
    ScriptResult r =
        Run("expect store coins == 12\n"
            "expect store coins >= 10\n"
            "expect store coins < 5\n"
            "expect store volume == 0.8\n"
            "expect store name == \"Rex\"\n"
            "expect store name == Rex\n"
            "expect store name == 3\n"
            "expect store coins == \"12\"\n"
            "expect store gone == absent\n"
            "expect store coins == absent\n"
            "expect store gone != absent\n"
            "expect store gone == 0\n",
            [](App& a) {
                a.store().SetInt("coins", 12);
                // The nearest float to 0.8 differs from the nearest double, so the passing check
                // `volume == 0.8` needs a comparison that allows for float precision.
                a.store().SetFloat("volume", 0.8f);
                a.store().SetString("name", "Rex");
            });
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "t.play:3: expected store coins < 5, found int 12\n"
              "t.play:7: expected store name == 3, found string \"Rex\"\n"
              "t.play:8: expected store coins == \"12\", found int 12\n"
              "t.play:10: expected store coins == absent, found int 12\n"
              "t.play:11: expected store gone != absent, found absent\n"
              "t.play:12: expected store gone == 0, found absent\n"
              "6 passed, 6 failed\n");
}

// The form of the literal picks the stored type: 1 is an int, 0.5 a float and "Rex" a string. The
// callback puts 12 in coins beforehand, so reading 3 back shows that `store set` overwrites a key.
TEST_F(ScriptRunnerTest, StoreSetSeedsTheKeyWithTheValuesType) {
    ScriptResult r =
        Run("store set Tutorial 1\n"
            "store set volume 0.5\n"
            "store set name \"Rex\"\n"
            "store set coins 3\n"
            "expect store Tutorial == 1\n"
            "expect store volume == 0.5\n"
            "expect store name == \"Rex\"\n"
            "expect store coins == 3\n",
            [](App& a) { a.store().SetInt("coins", 12); });
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "4 passed, 0 failed\n");
    // `true` and `absent` are not values that can be stored, the third form lacks its value and
    // the last uses `get`, which `store` does not have. Each must stop the run with the error on
    // its own script line.
    for (const char* bad :
         {"store set k true", "store set k absent", "store set k", "store get k"}) {
        r = Run(std::string(bad) + "\n");
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.err.rfind("t.play:1: ", 0), 0u) << r.err;
    }
}

TEST_F(ScriptRunnerTest, WaitUntilSceneStepsUntilTheLoadOrTheLimit) {
    ScriptResult r =
        Run("start Test\n"
            "wait-until scene Test\n"  // already there: no frame
            "wait-until scene Other within 0.5\n"
            "call Lonely.Load \"Other\"\n"
            "wait-until scene Other within 1\n"
            "expect scene Other\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "t.play:3: expected scene Other within 0.5 s, found scene Test\n"
              "3 passed, 1 failed\n");
    // 30 frames timed out, then the load took effect at the end of the next one.
    EXPECT_EQ(app->world().time().frameCount(), 31);
}

// Time is turned into a whole number of frames by rounding to the nearest at 60 a second: 0.01 s
// is 0.6 of a frame and steps once, while 0.008 s is 0.48 and steps not at all.
TEST_F(ScriptRunnerTest, WaitStepsWholeFramesAtTheFixedRate) {
    struct Case {
        const char* seconds;
        long frames;
    };
    // The list type is spelled out because a loop cannot deduce it from nested braces.
    for (const Case& c :
         std::initializer_list<Case>{{"1", 60}, {"0.5", 30}, {"0.01", 1}, {"0.008", 0}, {"0", 0}}) {
        ScriptResult r = Run(std::string("start Test\nwait ") + c.seconds + "\n");
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(app->world().time().frameCount(), c.frames) << c.seconds;
    }
}

// The order of the moves matters: B goes to 4,5,6 first, and the object tagged Player, which is A,
// is then sent to where B stands by that time. A therefore ends at B's new place and not at its
// old one.
TEST_F(ScriptRunnerTest, DrivesInputClockAndPositions) {
    ScriptResult r =
        Run("start Test\n"
            "key down space\n"
            "button down Jump\n"
            "wait 0.02\n"
            "clock advance 1h30m\n"
            "move B to 4,5,6\n"
            "move tag:Player to B\n"
            "net offline\n"
            "app pause\n"
            "app pause\n"  // no change, no second notice
            "app resume\n"
            "expect field Lonely.pauses == 1\n");
    // A fatal check, because the lines below read the state that the whole script should have left
    // behind.
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    World& w = app->world();
    EXPECT_EQ(w.System<Application>().reachability(), NetReach::NotReachable);
    EXPECT_FALSE(w.System<Application>().paused());
    EXPECT_TRUE(w.System<Input>().GetKey("space"));
    EXPECT_TRUE(w.System<Input>().GetButton("Jump"));
    // 1h30m is 3600 + 1800 = 5400 seconds. The offset is compared exactly, so the short `wait`
    // before it must not count towards it.
    EXPECT_EQ(w.clock().offset(), std::chrono::seconds(5400));
    glm::vec3 a = w.FindByPath("A")->transform().position();
    EXPECT_FLOAT_EQ(a.x, 4);
    EXPECT_FLOAT_EQ(a.z, 6);
}

// Names and amounts only the running game can check: each stops the run (exit 2) with the
// known names, and a clock pushed past what it can hold never overflows.
TEST_F(ScriptRunnerTest, UnknownButtonsAndRunawayClocksStopTheRun) {
    // The script is a std::string because the second case builds its text in a loop.
    struct Case {
        std::string script;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"start Test\nbutton down NoSuchButton\n",
         "t.play:2: there is no button 'NoSuchButton' (buttons: Cancel, Fire1, Fire2, Fire3, Jump, "
         "Submit)"},
        {"start Test\n" +
             [] {
                 std::string lines;
                 for (int i = 0; i < 11; ++i) lines += "clock advance 3650d\n";
                 return lines;
             }(),
         "t.play:12: clock advance: the clock would move more than 100 years"},
    };
    for (const Case& c : cases) {
        ScriptResult r = Run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(LastLine(r.err), c.error);
    }
    // The same verb with a known name passes, so the first case fails for its name and not for the
    // use of `button`.
    ScriptResult ok = Run("start Test\nbutton down Jump\nbutton up Jump\n");
    EXPECT_EQ(ok.code, 0) << ok.err;
}

// A screen that asks every frame for a scene whose file is broken: one console line, and the
// run stops as bad data rather than failing on whatever the missing screen would have shown.
TEST_F(ScriptRunnerTest, ASceneThatCannotLoadIsReportedOnceAndExitsTwo) {
    // The JSON breaks off in the middle, so this file fails in parsing, whereas a file with an
    // unknown component type fails later.
    dir.Write("Broken.scene.json", R"json({"objects": [ {"id": "x", "components": [)json");
    ScriptResult r = Run("start Test\ncall Lonely.Load \"Broken\"\nwait 1\nexpect scene Test\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(Has(r.err, "t.play:3: scene 'Broken' failed to load: ")) << r.err;
    EXPECT_TRUE(Has(r.err, "Broken.scene.json")) << r.err;
    EXPECT_EQ(app->console().Count("Broken.scene.json"), 1);

    World& w = app->world();
    // Asks for both scenes again over 75 frames, more than a second of game time. The broken file
    // was already reported by the script and stays at one line; the unknown name is new here and
    // gets its first and only one.
    for (int i = 0; i < 75; ++i) {
        w.LoadScene("Broken");
        w.LoadScene("NoSuchScene");
        app->StepFrame();
    }
    EXPECT_EQ(app->console().Count("Broken.scene.json"), 1);
    EXPECT_EQ(app->console().Count("no scene named 'NoSuchScene'"), 1);
    // A load that fails must leave the current scene in place.
    EXPECT_EQ(w.sceneName(), "Test");
}

// Five of the twelve checks are meant to fail. A missing object fails `expect inactive` as well,
// so a mistyped path can't pass as a hidden object. Without `count`, log and sound checks ask for
// at least one match, and `count 0` is the way to ask for none.
TEST_F(ScriptRunnerTest, ActiveTextLogAndSoundChecks) {
    ScriptResult r =
        Run("start Test\n"
            "expect active Canvas/Play\n"
            "expect inactive Canvas/Hidden\n"
            "expect active Canvas/Hidden\n"
            "expect inactive Nope\n"
            "expect text Canvas/Play == \"Play now\"\n"
            "expect text Canvas/Play != \"Quit\"\n"
            "expect text Solo == \"x\"\n"
            "call Lonely.Load \"Nowhere\"\n"  // refused with one console line
            "expect log \"no scene named 'Nowhere'\" count 1\n"
            "expect log \"no scene named\"\n"
            "expect log \"never logged\"\n"
            "expect sound bark count 0\n"
            "expect sound bark\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "t.play:4: expected Canvas/Hidden active, found it inactive\n"
              "t.play:5: expected Nope inactive, found no object at that path\n"
              "t.play:8: expected text of Solo == \"x\", found no Text on it\n"
              "t.play:12: expected log \"never logged\" at least once, found 0 times\n"
              "t.play:14: expected sound bark at least once, found 0 times\n"
              "7 passed, 5 failed\n");
}

// The two Track calls make the count 2, and the form without a count accepts that as well. The
// dump is not a check, so the tally stays at three and is still printed last.
TEST_F(ScriptRunnerTest, EventsAreCountedFromAnalytics) {
    ScriptResult r =
        Run("start Test\n"
            "call Lonely.Track \"level_start\"\n"
            "wait 0.5\n"
            "call Lonely.Track \"level_start\"\n"
            "expect event \"level_start\" count 2\n"
            "expect event \"level_start\"\n"
            "expect event \"level_end\"\n"
            "dump events\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(
        r.out.rfind("t.play:7: expected event \"level_end\" at least once, found 0 times\n", 0), 0u)
        << r.out;
    EXPECT_EQ(LastLine(r.out), "2 passed, 1 failed");
    // dump events: one JSON line per event, as the analytics file holds them.
    std::size_t lines = 0;
    // The search text starts with a newline so that it matches only at the start of a line. The
    // failed check printed before the dump puts such a newline in front of even the first event.
    // Moving `at` on by one keeps the next search from finding the same match again.
    for (std::size_t at = 0;
         (at = r.out.find("\n{\"name\":\"level_start\"", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 2u) << r.out;
}

// Quitting ends the frames but not the script. The 0.1 s before it gives 6 frames, the later
// `wait` adds none, and `wait-until` fails instead of hanging because no frame can bring the
// scene.
TEST_F(ScriptRunnerTest, NoFramesRunAfterTheGameQuits) {
    ScriptResult r =
        Run("start Test\n"
            "wait 0.1\n"
            "call Lonely.Quit\n"
            "wait 1\n"
            "wait-until scene Other within 1\n"
            "expect log \"quit requested\"\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(app->world().time().frameCount(), 6);
    EXPECT_TRUE(Has(r.out, "t.play:5: expected scene Other")) << r.out;
}

// Depth shows as two spaces a level, so Canvas has two and its children four. An inactive object
// is marked after its position, while a disabled component is marked inside the list of
// components; a store line gives key, type and value.
TEST_F(ScriptRunnerTest, DumpsPrintTheSceneTreeAndTheStore) {
    ScriptResult r =
        Run("start Test\ndump scene\ndump store\n", [](App& a) { a.store().SetInt("coins", 3); });
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(Has(r.out, "scene Test\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  Canvas at 0,0,0 (Canvas)\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "    Hidden at 0,0,0 [inactive] (Button)\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "    Off at 0,0,0 (Button (disabled))\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  B at 1,2,3 (Counter)\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "coins int 3\n")) << r.out;
}

// Both apps live at once and are drawn from in turn, so a random source shared between them would
// fail here as well as one that ignored the seed. Neither runs a script.
TEST_F(ScriptRunnerTest, SeedMakesTheRandomSourceRepeatable) {
    AppOptions o = Options();
    o.seed = 42;
    App first(o), second(o);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first.world().random().Range(0, 1000), second.world().random().Range(0, 1000));
}

}  // namespace
}  // namespace dog::test
