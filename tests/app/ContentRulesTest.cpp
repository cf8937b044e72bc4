/*
 * Checks that scene validation finds careers that load but cannot be played, such as goals out of
 * reach, counts that do not add up and animation names that do not exist. Each test copies a small
 * working career into a temporary folder, replaces one or two of its files and runs ValidateScenes
 * with the game's own types. Manager and Level build the replacement text, so a case spells out
 * just the part it breaks. The unchanged career must pass first; the broken ones must then give
 * code 2 and messages that name the level, the object and the problem.
 */
#include "app/ContentRules.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "app/Registration.h"
#include "app/ScenesValidate.h"
#include "support/SourcePaths.h"

namespace dog::test {
namespace {

// A small career on a 40 m square: one level reused for every level id, its
// goal in the open, a walled pen at (12, 12) and a dog actor with two clips.
std::filesystem::path Fixture() {
    // Found through the source tree, so the tests do not depend on the folder they are started
    // from.
    return std::filesystem::path(SourceDir()) / "tests/app/fixtures/career";
}

// The level manager's table with entry `level` replaced by `entry` (fields of
// one levelinfo record); `count` entries in all.
std::string Manager(int level = -1, const std::string& entry = "", int count = 14) {
    // The default level of -1 matches no index, so each entry gets this working record. Manager(4,
    // entry) uses the given text for entry 4 and this record for 0 to 3 and 5 to 13. The ids named
    // here must exist in the level file that is validated alongside it.
    const std::string good =
        R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Start"}, )"
        R"("TriggerPath": {"ref": "Goal"}, "target": 1, "SuccessCutScene": {"ref": "Win"})";
    // A separator goes before each entry but the first, so the list stays valid JSON for any
    // count.
    std::string list;
    for (int i = 0; i < count; ++i)
        list += std::string(i ? ", " : "") + "{" + (i == level ? entry : good) + "}";
    return R"({"objects": [{"id": "Manager", "components": [{"type": "GameManager", "levelinfo": [)" +
           list + "]}]}]}";
}

// goalPosition is pasted in as a JSON array, such as "[12, 0, 12]". extra follows the last child
// directly, so when it is not empty it must begin with its own comma. The ids Level, Start, Goal
// and Win match the record in Manager; renaming one here would break the references there and
// bring errors unrelated to the case.
std::string Level(const std::string& goalPosition, const std::string& extra = "") {
    return R"({"objects": [{"id": "Level", "name": "Level", "active": false, "children": [
        {"id": "Start", "name": "Start", "position": [-10, 0, -10]},
        {"id": "Goal", "name": "Goal", "position": )" +
           goalPosition + R"(, "components": [{"type": "LevelSuccess"}]},
        {"id": "Win", "name": "Win", "active": false})" +
           extra + "]}]}";
}

struct Outcome {
    int code;
    std::string err;
};

Outcome ValidateWith(const std::vector<std::pair<std::string, std::string>>& files) {
    TempDir dir;
    // The copy comes before the writes, so a listed file replaces the one of the same path and the
    // others keep their working content. The source fixture itself is not touched.
    std::filesystem::copy(Fixture(), dir.path(), std::filesystem::copy_options::recursive);
    for (const auto& [path, text] : files) dir.Write(path, text);
    std::ostringstream out, err;
    // Uses the full set of types because the scenes hold real components such as GameManager and
    // LevelSuccess, unlike the small test set in the other app tests.
    int code = ValidateScenes(dir.path(), out, err, RegisterAll);
    // The text is copied out here, so the result stays usable after the folder is deleted on
    // return.
    return {code, err.str()};
}

// The baseline for the table below: since the untouched career gives no message at all, an error
// in another case must come from the files that case replaced.
TEST(ContentRules, TheFixtureCareerPasses) {
    Outcome r = ValidateWith({});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
}

struct BadContent {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path, text
    // Pieces of text that must all appear in the error output; other messages are allowed beside
    // them.
    std::vector<const char*> messages;
    // gtest prints parameters through this operator, so a failure shows the case's name where it
    // would otherwise dump raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadContent& b) { return os << b.name; }
};

class ContentRulesBad : public ::testing::TestWithParam<BadContent> {};

TEST_P(ContentRulesBad, NameTheLevelTheObjectAndTheFault) {
    Outcome r = ValidateWith(GetParam().files);
    EXPECT_EQ(r.code, 2);
    // These checks are not fatal, so one run reports each missing message together with the full
    // output.
    for (const char* m : GetParam().messages)
        EXPECT_NE(r.err.find(m), std::string::npos) << "wanted: " << m << "\ngot:\n" << r.err;
}

// One level serves all ids, so a goal at x = 60, outside the square, is reported for level 0 and
// level 10 alike. A goal at (12, 12) stands on the mesh but inside the pen, which gives the other
// wording: the route ends early. A target of 3 with a single LevelSuccess leaves 1 goal to count.
// In ChoicesShortOfThePanel, TotalChoice is 2 while choice[1] holds one entry: choice 0 exists but
// lacks its cutscene, and choice 1 is absent, hence two messages.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentRulesBad,
    ::testing::Values(
        BadContent{"GoalOffTheMesh",
                   {{"Career/level.json", Level("[60, 0, 0]")}},
                   {"Career: level 0 (levelinfo[0]): goal volume 'Level/Goal' cannot be reached "
                    "from PlayerPos 'Level/Start': it stands off the navigation mesh",
                    "level 10 (levelinfo[10]): goal volume 'Level/Goal'",
                    "TriggerPath 'Level/Goal' cannot be reached"}},
        BadContent{"GoalWalledOff",
                   {{"Career/level.json", Level("[12, 0, 12]")}},
                   {"level 0 (levelinfo[0]): goal volume 'Level/Goal' cannot be reached from "
                    "PlayerPos 'Level/Start': the route from the start ends"}},
        BadContent{
            "StartOffTheMesh",
            {{"Career/manager.json",
              Manager(4, R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Far"},
                        "TriggerPath": {"ref": "Goal"}, "target": 1, "SuccessCutScene": {"ref": "Win"})")},
             {"Career/level.json",
              Level("[8, 0, -6]", R"(, {"id": "Far", "name": "Far", "position": [0, 0, 90]})")}},
            {"level 4 (levelinfo[4]): TriggerPath 'Level/Goal' cannot be reached from "
             "PlayerPos 'Level/Far': the start (0.0, 0.0, 90.0) is off the navigation mesh"}},
        BadContent{"MoreGoalsThanCounters",
                   {{"Career/manager.json",
                     Manager(3, R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Start"},
                        "TriggerPath": {"ref": "Goal"}, "target": 3, "SuccessCutScene": {"ref": "Win"})")}},
                   {"level 3 (levelinfo[3]): target is 3 but only 1 goal can be counted (goal "
                    "volume 'Level/Goal')"}},
        BadContent{"NothingCountsTheGoal",
                   {{"Career/level.json",
                     R"({"objects": [{"id": "Level", "active": false, "children": [
                        {"id": "Start", "position": [-10, 0, -10]}, {"id": "Goal", "position": [8, 0, -6]},
                        {"id": "Win"}]}]})"}},
                   {"level 0 (levelinfo[0]): target is 1 but only 0 goals can be counted "
                    "(nothing counts this level's goals)"}},
        BadContent{"NoGoalAtAll",
                   {{"Career/manager.json",
                     Manager(7, R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Start"},
                        "TriggerPath": {"ref": "Goal"}, "target": 0, "SuccessCutScene": {"ref": "Win"})")}},
                   {"level 7 (levelinfo[7]): target is 0: a level needs at least one goal"}},
        BadContent{
            "MissingLevelParts",
            {{"Career/manager.json", Manager(2, R"("target": 1)")}},
            {"level 2 (levelinfo[2]): no LevelObject", "level 2 (levelinfo[2]): no PlayerPos",
             "level 2 (levelinfo[2]): no TriggerPath",
             "level 2 (levelinfo[2]): no SuccessCutScene"}},
        BadContent{
            "ShortLevelTable",
            {{"Career/manager.json", Manager(-1, "", 11)}},
            {"GameManager 'Manager': levelinfo has 11 entries; the level ids 0..13 need 14"}},
        BadContent{"ChoicesShortOfThePanel",
                   {{"Career/manager.json",
                     Manager(1, R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Start"},
                        "TriggerPath": {"ref": "Goal"}, "ChoiceTrigger": {"ref": "Goal"}, "TotalChoice": 2,
                        "target": 1, "SuccessCutScene": {"ref": "Win"})")},
                    {"Career/looks.json", R"({"objects": [{"id": "Choices", "components": [
                        {"type": "ChoiceSystem", "choice": [{}, {"choosedata": [{"time": 3}]}]}]}]})"}},
                   {"level 1 (levelinfo[1]): choice 0 (ChoiceSystem.choice[1].choosedata[0]) has "
                    "no EndCutScene: its success would show nothing",
                    "level 1 (levelinfo[1]): TotalChoice is 2 but ChoiceSystem.choice[1] has no "
                    "choice 1"}},
        BadContent{"DecisionPointWithoutChoices",
                   {{"Career/manager.json",
                     Manager(6, R"("LevelObject": {"ref": "Level"}, "PlayerPos": {"ref": "Start"},
                        "TriggerPath": {"ref": "Goal"}, "ChoiceTrigger": {"ref": "Goal"},
                        "target": 1, "SuccessCutScene": {"ref": "Win"})")}},
                   {"level 6 (levelinfo[6]): ChoiceTrigger 'Level/Goal' opens a panel with no "
                    "choices (TotalChoice is 0)",
                    "level 6 (levelinfo[6]): ChoiceTrigger 'Level/Goal' but the scene has no "
                    "ChoiceSystem to hold its choices"}},
        BadContent{"DefaultClipMissing",
                   {{"Career/looks.json", R"({"objects": [{"id": "Actor", "components": [
                        {"type": "LegacyAnimation", "defaultClip": "run", "clips": [{"name": "idle"}]}]}]})"}},
                   {"Career: object 'Actor': LegacyAnimation's defaultClip 'run' is not one of its "
                    "clips (idle)"}},
        BadContent{"BindingPlaysMissingClip",
                   {{"Career/looks.json", R"({"objects": [{"id": "Actor", "components": [
                        {"type": "LegacyAnimation", "clips": [{"name": "idle"}]},
                        {"type": "Button", "onClick": [{"target": "Actor", "component": "LegacyAnimation",
                          "op": "Play", "arg": "jump"}]}]}]})"}},
                   {"Career: object 'Actor': Button.onClick binding plays the clip 'jump', which "
                    "'Actor' does not have (idle)"}},
        BadContent{"AnimatorStateMissing",
                   {{"Career/looks.json", R"({"objects": [{"id": "Actor", "components": [
                        {"type": "Animator", "defaultState": "Sit", "states": [{"name": "Idle"}],
                         "transitions": [{"to": "Run", "condition": "Trigger", "parameter": "go"}]}]}]})"}},
                   {"object 'Actor': Animator's defaultState 'Sit' is not one of its states (Idle)",
                    "object 'Actor': Animator transition 0 names the state 'Run', which it does "
                    "not have (Idle)"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dog::test
