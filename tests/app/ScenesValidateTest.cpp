/*
 * Checks the validator that reads a folder of scenes, templates and included parts and reports
 * each bad file by name and JSON path. The tests write small JSON files into a temporary folder,
 * run ValidateScenes over it and look at the exit code and the two text streams: 0 when everything
 * passes, 2 when something fails. One test also runs FlattenScene, which prints a single scene
 * with its includes and templates expanded. The JSON may use only component types that
 * RegisterTestTypes makes known.
 */
#include "app/ScenesValidate.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"

namespace dog::test {
namespace {

struct Validation {
    int code;
    std::string out, err;
};

// Passes RegisterTestTypes so that test components such as Counter are known; a type that is not
// registered is an error, as BadType below shows.
Validation Validate(const std::filesystem::path& dir) {
    std::ostringstream out, err;
    int code = ValidateScenes(dir, out, err, RegisterTestTypes);
    return {code, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The expected text also fixes the order: templates come first, then scenes by name, whatever
// order they were written in. Spawn depends on the template Spark, which must be found in the
// templates subfolder.
TEST(ScenesValidate, GoodScenesAndTemplatesPass) {
    TempDir dir;
    dir.Write("Good.scene.json", kTestScene);
    dir.Write(
        "Spawn.scene.json",
        R"json({"objects": [ {"id": "s", "template": "Spark", "position": [1, 0, 0]} ]})json");
    dir.Write("templates/Spark.template.json",
              R"json({"id": "spark", "components": [ {"type": "Counter", "n": 2} ]})json");
    Validation v = Validate(dir.path());
    EXPECT_EQ(v.code, 0) << v.err;
    EXPECT_EQ(v.out, "ok template Spark\nok Good\nok Spawn\n3 files ok\n");
    EXPECT_EQ(v.err, "");
}

// One good file among five bad ones shows that a failure does not end the pass: Good is still
// reported ok and the total is 5 of 6. BadRef points at an id that no object has, and BadBinding
// names a Counter on an object that holds only a Button.
TEST(ScenesValidate, EveryBadFileIsNamedWithItsJsonPath) {
    TempDir dir;
    dir.Write("Good.scene.json", R"json({"objects": [ {"id": "a"} ]})json");
    dir.Write("BadType.scene.json",
              R"json({"objects": [ {"id": "a", "components": [ {"type": "Nope"} ]} ]})json");
    dir.Write(
        "BadRef.scene.json",
        R"json({"objects": [ {"id": "a", "components": [ {"type": "Lonely", "target": {"ref": "ghost"}} ]} ]})json");
    dir.Write("BadBinding.scene.json", R"json({"objects": [ {"id": "a", "components": [
                 {"type": "Button", "onClick": [ {"target": "a", "component": "Counter", "op": "Bump"} ]} ]} ]})json");
    dir.Write("BadJson.scene.json", R"json({"objects": [ )json");
    dir.Write("templates/BadField.template.json",
              R"json({"id": "t", "components": [ {"type": "Counter", "m": 1} ]})json");
    Validation v = Validate(dir.path());
    EXPECT_EQ(v.code, 2);
    EXPECT_TRUE(Has(v.out, "ok Good\n")) << v.out;
    EXPECT_TRUE(Has(
        v.err, "BadType.scene.json: /objects/0/components/0/type: unknown component type 'Nope'"))
        << v.err;
    EXPECT_TRUE(Has(v.err, "BadRef.scene.json: /objects/0/components/0/target/ref")) << v.err;
    EXPECT_TRUE(Has(v.err, "BadBinding.scene.json: /objects/0/components/0/onClick/0")) << v.err;
    EXPECT_TRUE(Has(v.err, "BadJson.scene.json: not valid JSON")) << v.err;
    EXPECT_TRUE(Has(v.err, "BadField.template.json: ")) << v.err;
    EXPECT_TRUE(Has(v.err, "Counter has no field 'm'")) << v.err;
    EXPECT_TRUE(Has(v.err, "5 of 6 files failed")) << v.err;
}

// Both include paths start from the scene folder, even though one of them sits inside an object.
// Parts are not scenes and are checked through the scene that includes them.
TEST(ScenesValidate, IncludedPartsAndLibraryPrefabsPass) {
    TempDir dir;
    dir.Write("Main.scene.json", R"json({"include": ["Main/hud.json"], "objects": [
        {"id": "Levels", "include": ["Main/levels/L1.json"]}]})json");
    dir.Write("Main/hud.json", R"json({"objects": [{"id": "hud"}]})json");
    dir.Write("Main/levels/L1.json", R"json({"objects": [
        {"id": "L1", "template": "Spark", "overrides": {"": {"Counter": {"n": 5}}}}]})json");
    dir.Write("templates/Spark.template.json",
              R"json({"id": "spark", "components": [ {"type": "Counter", "n": 2} ]})json");
    Validation v = Validate(dir.path());
    EXPECT_EQ(v.code, 0) << v.err;
    EXPECT_EQ(v.err, "");

    std::ostringstream out, err;
    // Flattening returns 0 and writes the result as JSON, which is parsed back so the checks do
    // not depend on its layout.
    EXPECT_EQ(FlattenScene(dir.path(), "Main", out, err, RegisterTestTypes), 0) << err.str();
    json flat = json::parse(out.str());
    // An include inside an object adds to that object's children, so L1 ends up under Levels.
    EXPECT_EQ(flat["objects"][0]["children"][0]["id"], "L1");
    // The override wins over the template: Spark sets n to 2, L1 sets it to 5.
    EXPECT_EQ(flat["objects"][0]["children"][0]["components"][0]["n"], 5);
    EXPECT_EQ(flat["objects"][1]["id"], "hud");  // the root's includes follow its objects
    EXPECT_FALSE(Has(out.str(), "$at"));
    // `err` is reused and was not cleared, which is harmless here because the next check only
    // searches for a part of the text.
    EXPECT_EQ(FlattenScene(dir.path(), "Nope", out, err, RegisterTestTypes), 2);
    EXPECT_TRUE(Has(err.str(), "no scene named 'Nope'")) << err.str();
}

// One row of the table below: a small folder of files and a piece of the error it must cause.
struct BadFiles {
    // Also used as the suffix of the generated test's name, so it must be unique in the table and
    // use only characters that gtest allows there, with no spaces.
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // path, text
    const char* message;
    friend std::ostream& operator<<(std::ostream& os, const BadFiles& b) { return os << b.name; }
};

class ScenesValidateBad : public ::testing::TestWithParam<BadFiles> {};

// Looks for the message anywhere in the errors, so a row still passes if its files cause other
// errors too.
TEST_P(ScenesValidateBad, NameTheFileAndJsonPath) {
    TempDir dir;
    for (auto& [path, text] : GetParam().files) dir.Write(path, text);
    Validation v = Validate(dir.path());
    EXPECT_EQ(v.code, 2);
    EXPECT_TRUE(Has(v.err, GetParam().message)) << v.err;
}

// The path ends in an index when the include is a list (/include/0) and has none when it is a
// single string (/include). A cycle is reported where it closes: A includes one, one includes two,
// and two names one again, so the error is in p/two.json. A duplicate id is blamed on the part,
// not on the scene that used it first. A part that no scene includes fails the run even if its
// JSON is good.
INSTANTIATE_TEST_SUITE_P(
    Table, ScenesValidateBad,
    ::testing::Values(
        BadFiles{"MissingInclude",
                 {{"A.scene.json", R"({"include": ["A/gone.json"]})"}},
                 "A.scene.json: /include/0: cannot include 'A/gone.json': there is no such file"},
        BadFiles{"IncludeCycle",
                 {{"A.scene.json", R"({"include": ["p/one.json"]})"},
                  {"p/one.json", R"({"include": ["p/two.json"]})"},
                  {"p/two.json", R"({"objects": [{"include": "p/one.json"}]})"}},
                 "p/two.json: /objects/0/include: include cycle: "},
        BadFiles{"OutsideTheFolder",
                 {{"A.scene.json", R"({"include": ["../secret.json"]})"}},
                 "/include/0: cannot include '../secret.json': '.' and '..' are not allowed"},
        BadFiles{"AbsolutePath",
                 {{"A.scene.json", R"({"include": ["/etc/passwd.json"]})"}},
                 "name it relative to the scene folder"},
        BadFiles{"BadKeyInPart",
                 {{"A.scene.json", R"({"include": ["p/x.json"]})"},
                  {"p/x.json", R"({"objects": [], "objcts": []})"}},
                 "p/x.json: /objcts: unknown key 'objcts' (a part has: objects"},
        BadFiles{
            "BadOverridePathInPart",
            {{"A.scene.json", R"({"include": ["p/x.json"]})"},
             {"p/x.json", R"({"objects": [{"template": "Spark", "overrides": {"Nope": {}}}]})"},
             {"templates/Spark.template.json", R"({"id": "spark"})"}},
            "p/x.json: /objects/0/overrides/Nope: template 'Spark' has no object at 'Nope'"},
        BadFiles{
            "WrongTypeInOverride",
            {{"A.scene.json",
              R"({"objects": [{"template": "Spark", "overrides": {"": {"Counter": {"n": "x"}}}}]})"},
             {"templates/Spark.template.json",
              R"({"id": "spark", "components": [{"type": "Counter"}]})"}},
            "A.scene.json: /objects/0/overrides//Counter/n: expected an integer"},
        BadFiles{
            "UnknownFieldInOverride",
            {{"A.scene.json",
              R"({"objects": [{"template": "Spark", "overrides": {"": {"Counter": {"m": 1}}}}]})"},
             {"templates/Spark.template.json",
              R"({"id": "spark", "components": [{"type": "Counter"}]})"}},
            "Counter has no field 'm'"},
        BadFiles{"DuplicateIdAcrossParts",
                 {{"A.scene.json", R"({"objects": [{"id": "x"}], "include": ["p/x.json"]})"},
                  {"p/x.json", R"({"objects": [{"id": "x"}]})"}},
                 "p/x.json: /objects/0/id: id 'x' is used twice"},
        BadFiles{"LibraryTemplateUsesItself",
                 {{"A.scene.json", R"({"objects": [{"template": "Loop"}]})"},
                  {"templates/Loop.template.json", R"({"children": [{"template": "Loop"}]})"}},
                 "template 'Loop' uses itself: Loop -> Loop"},
        BadFiles{"PartNobodyIncludes",
                 {{"A.scene.json", R"({"objects": []})"}, {"A/old.json", R"({"objects": []})"}},
                 "A/old.json: no scene includes this file"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder without scenes fails instead of passing with zero files, so a wrong path cannot look
// like success. The two cases have different messages but share code 2.
TEST(ScenesValidate, MissingOrEmptyFolderIsAnError) {
    TempDir dir;
    Validation empty = Validate(dir.path());
    EXPECT_EQ(empty.code, 2);
    EXPECT_TRUE(Has(empty.err, "holds no NAME.scene.json")) << empty.err;
    Validation missing = Validate(dir.path() / "nowhere");
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(Has(missing.err, "is not a folder")) << missing.err;
}

}  // namespace
}  // namespace dog::test
