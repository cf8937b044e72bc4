#include "app/ScenesValidate.h"

#include <gtest/gtest.h>

#include "app/AppTestSupport.h"

namespace dog::test {
namespace {

struct Validation {
    int code;
    std::string out, err;
};

Validation Validate(const std::filesystem::path& dir) {
    std::ostringstream out, err;
    int code = ValidateScenes(dir, out, err, RegisterTestTypes);
    return {code, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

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
