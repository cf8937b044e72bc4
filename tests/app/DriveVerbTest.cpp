// `drive to`: the autopilot plays a shipped level on the stick alone.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/PlayScript.h"
#include "app/ScriptRunner.h"
#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "support/SourcePaths.h"

namespace dog::test {
namespace {

struct Driven {
    int code;
    std::string out, err;
};

// Career level 0 with the tutorial already done, up to the dog's first step.
constexpr const char* kToLevel0 = R"(start Firstloading
wait-until scene MainMenu within 5
tap Canvas/PrivacyPopUp/Accept
tap Canvas/Play
wait-until scene DogSelection within 1
tap Canvas/Play
wait-until scene ModeSelection within 1
tap Canvas/Career
wait-until scene LevelSelection within 1
wait 2
tap Canvas/Scroll/Content/Level1
wait-until scene MainScene within 60
wait 3.2
tap HUD/LevelStartInstruction/OK
)";

Driven Drive(const std::string& tail) {
    AppOptions o;
    o.scenesDir = SourceDir() + "/scenes";
    o.consoleToStderr = false;
    App app(o);
    // Stored before the script starts, because the preamble's taps follow the path of a player who
    // has finished the tutorial.
    app.store().SetInt(keys::Tutorial, 1);
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    int code = runner.Run(ParsePlayScript(std::string(kToLevel0) + tail, "d.play"));
    return {code, out.str(), err.str()};
}

// The autopilot stops at the approach point; one second of forward stick then covers the rest of
// the way to the choice trigger. The axis is put back to 0 before the tap so the dog is not still
// being pushed when the second drive begins.
TEST(DriveVerb, StickInputAloneReachesTheGoalAndTheLevelIsWon) {
    Driven d = Drive(
        "drive to Levels/Level0/ChoiceTrigger/Approach within 40\n"
        "touch axis Vertical 1\n"
        "wait 1\n"
        "touch axis Vertical 0\n"
        "tap HUD/ChoicePanel/Choice0\n"
        "drive to guide within 90\n"
        "wait 0.2\n"
        "expect active Levels/Level0/FishEnd\n"
        "wait 4\n"
        "expect store TotalScore == 200\n");
    EXPECT_EQ(d.code, 0) << d.out << d.err;
}

TEST(DriveVerb, NotArrivingInTimeSaysWhereTheDogStopped) {
    Driven d = Drive("drive to Levels/Level0/ChoiceTrigger within 0.5\n");
    EXPECT_EQ(d.code, 1) << d.out << d.err;
    // Half a second is too short to get there. The match stops at the opening bracket, so the
    // exact coordinates may change without breaking the test.
    EXPECT_NE(
        d.out.find("d.play:15: expected the dog at 'Levels/Level0/ChoiceTrigger' within 0.5 s, "
                   "found it stopped at ("),
        std::string::npos)
        << d.out;
    EXPECT_NE(d.out.find(" m away"), std::string::npos) << d.out;
}

TEST(DriveVerb, BadTargetsAreScriptErrors) {
    // Whether an object exists is known only once the level is loaded, so this error comes from
    // the run and goes to `err`. The two mistakes below are found by the parser alone, without an
    // App.
    EXPECT_NE(Drive("drive to Nowhere\n").err.find("drive: no object at 'Nowhere'"),
              std::string::npos);
    PlayScript s = ParsePlayScript("drive to X within 0\ndrive X\n", "p.play");
    ASSERT_EQ(s.errors.size(), 2u);
    EXPECT_NE(s.errors[0].find("seconds must be positive"), std::string::npos);
    EXPECT_NE(s.errors[1].find("expected to"), std::string::npos);
}

}  // namespace
}  // namespace dog::test
