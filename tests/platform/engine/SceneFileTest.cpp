// Scene files: field types, references, templates, clones and load errors.
#include <gtest/gtest.h>

#include "app/AppTestSupport.h"
#include "platform/engine/EngineTestTypes.h"
#include "platform/engine/SceneFile.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Googletest builds a new fixture for each test, so a scene loaded by one test is not in the world
// of the next. The hook log is reached through a free function and not through the world, so it
// has to be emptied by hand.
class SceneFileTest : public ::testing::Test {
  protected:
    SceneFileTest() : tw(RegisterEngineTestTypes) { HookLog().clear(); }
    TestWorld tw;
};

TEST_F(SceneFileTest, ReadsEveryFieldKindAndResolvesReferences) {
    tw.Load(R"({"objects": [
      {"id": "h", "tag": "Player", "layer": "Animal", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Holder", "count": 3, "speed": 2.5, "flag": true, "word": "hi",
         "offset": [1, 0, -1], "turn": [0, 180, 0], "mood": "Happy", "numbers": [1, 2],
         "steps": [{"name": "a", "seconds": 1.5}], "targets": [{"ref": "p"}, null],
         "probe": {"ref": "p"}, "spawn": {"template": "Spark"}}]},
      {"id": "p", "components": [{"type": "Probe", "label": "x", "other": {"ref": "h"}}]}],
     "templates": {"Spark": {"name": "Spark", "components": [{"type": "Probe", "label": "spark"}]}}})");
    // Object h is written before p and names it, while p names h back, so a reference can be
    // resolved only once both objects exist. The order in the file does not matter.
    auto& h = tw.Get<Holder>("h");
    EXPECT_EQ(h.count, 3);
    EXPECT_FLOAT_EQ(h.speed, 2.5f);
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.word, "hi");
    EXPECT_EQ(h.mood, Mood::Happy);
    EXPECT_EQ(h.numbers, (std::vector<int>{1, 2}));
    ASSERT_EQ(h.steps.size(), 1u);
    EXPECT_FLOAT_EQ(h.steps[0].seconds, 1.5f);
    // The type of the field decides what a ref becomes: {"ref": "p"} gives the object itself in
    // targets and its Probe component in probe. A null entry keeps its slot in the list and reads
    // as an empty reference.
    EXPECT_EQ(h.targets[0].get(), &tw.Obj("p"));
    EXPECT_FALSE(h.targets[1]);
    EXPECT_EQ(h.probe.get(), &tw.Get<Probe>("p"));
    EXPECT_EQ(tw.Get<Probe>("p").other.get(), &tw.Obj("h"));
    EXPECT_EQ(tw.Obj("h").layer(), LayerFromName("Animal"));
    // Rotation is given in degrees: 90 about y turns the forward direction onto +x. The tolerance
    // is there because sine and cosine leave a small rounding error in z.
    glm::vec3 fwd = tw.Obj("h").transform().forward();
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
    EXPECT_NEAR(fwd.z, 0.0f, 1e-5f);
    ASSERT_TRUE(h.spawn);
    // glm::quat takes w first, so 1, 0, 0, 0 means no rotation. The copy gets its label from the
    // template and its position from this call.
    auto& spark = tw.world.Instantiate(h.spawn, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(spark.GetComponent<Probe>()->label, "spark");
    EXPECT_EQ(spark.transform().position().x, 5.0f);
}

TEST_F(SceneFileTest, CloneRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    tw.Load(R"({"objects": [
      {"id": "root", "components": [{"type": "Holder", "probe": {"ref": "kid"},
                                      "targets": [{"ref": "kid"}, {"ref": "outside"}]}],
       "children": [{"id": "kid", "components": [{"type": "Probe", "label": "kid", "other": {"ref": "root"}}]}]},
      {"id": "outside"}]})");
    // Copying root copies kid along with it. A reference to something inside that subtree must
    // move to the matching copy, or the new Holder would act on the original's child; outside lies
    // beyond the subtree, so both Holders share it.
    SceneObject& copy = tw.world.Instantiate(tw.Obj("root"));
    auto* h = copy.GetComponent<Holder>();
    SceneObject* kidCopy = copy.FindChild("kid");
    ASSERT_NE(kidCopy, nullptr);
    EXPECT_NE(kidCopy, &tw.Obj("root/kid"));
    EXPECT_EQ(h->probe.get(), kidCopy->GetComponent<Probe>());
    EXPECT_EQ(h->targets[0].get(), kidCopy);
    EXPECT_EQ(h->targets[1].get(), &tw.Obj("outside"));
    // The remap works upwards too: the child's link to root becomes a link to the copied root.
    EXPECT_EQ(kidCopy->GetComponent<Probe>()->other.get(), &copy);
}

// One broken scene and the exact error expected for it. The message leaves out the file name,
// which the test puts in front. It starts with the path into the JSON, counting array positions
// from 0, so /objects/0/components/1/cnt lies in the second component of the first object.
struct BadScene {
    const char* name;
    const char* json;
    const char* message;
};

// SceneFileTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class MalformedSceneTest : public SceneFileTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(MalformedSceneTest, NamesFileAndPathAndKeepsThePreviousScene) {
    // A good scene goes in first, so that there is something a failed load could destroy. Its name
    // and its one object are looked up again at the end.
    tw.Load(R"({"objects": [{"id": "old"}]})", "Old");
    const BadScene& c = GetParam();
    try {
        tw.Load(c.json, "Bad");
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("Bad.scene.json: ") + c.message);
    }
    EXPECT_EQ(tw.world.sceneName(), "Old");
    EXPECT_NE(tw.world.FindByPath("old"), nullptr);
    EXPECT_TRUE(HookLog().empty());  // nothing of the bad file ran
}

// Messages are compared in full, so rewording an error or adding a top-level scene key means
// changing the case here. In the last case A spawns B and B spawns A; the error points at B's
// spawn, where the chain A -> B -> A closes. Case names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSceneTest,
    ::testing::Values(
        BadScene{
            "TopLevelKey", R"({"objets": []})",
            "/objets: unknown key 'objets' (a scene has: objects, templates, include, values)"},
        BadScene{"UnknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                 "/objects/0/components/0/type: unknown component type 'Nope'"},
        BadScene{
            "UnknownField",
            R"({"objects": [{"components": [{"type": "Probe", "label": "a"}, {"type": "Holder", "cnt": 1}]}]})",
            "/objects/0/components/1/cnt: Holder has no field 'cnt'"},
        BadScene{
            "WrongValueType",
            R"({"objects": [{"children": [{"components": [{"type": "Holder", "count": "three"}]}]}]})",
            "/objects/0/children/0/components/0/count: expected an integer, found \"three\""},
        BadScene{"FractionForInt",
                 R"({"objects": [{"components": [{"type": "Holder", "count": 1.5}]}]})",
                 "/objects/0/components/0/count: expected an integer, found 1.5"},
        BadScene{"DanglingRef",
                 R"({"objects": [{"components": [{"type": "Probe", "other": {"ref": "ghost"}}]}]})",
                 "/objects/0/components/0/other/ref: no object with id 'ghost' in this file"},
        BadScene{
            "WrongComponentRef",
            R"({"objects": [{"id": "a", "components": [{"type": "Holder", "probe": {"ref": "a"}}]}]})",
            "/objects/0/components/0/probe: object 'a' has no Probe"},
        BadScene{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                 "/objects/1/id: id 'a' is used twice"},
        BadScene{"BadVector", R"({"objects": [{"position": [1, 2]}]})",
                 "/objects/0/position: expected an array of 3 numbers"},
        BadScene{"UnknownEnum",
                 R"({"objects": [{"components": [{"type": "Holder", "mood": "Sad"}]}]})",
                 "/objects/0/components/0/mood: unknown Mood 'Sad' (one of: Calm, Happy)"},
        BadScene{
            "RecordField",
            R"({"objects": [{"components": [{"type": "Holder", "steps": [{"name": "a", "sec": 1}]}]}]})",
            "/objects/0/components/0/steps/0/sec: Step has no field 'sec'"},
        BadScene{"UnknownTemplate", R"({"objects": [{"template": "Nope"}]})",
                 "/objects/0/template: no template named 'Nope' (templates: none)"},
        BadScene{"UnknownLayer", R"({"objects": [{"layer": "Lava"}]})",
                 "/objects/0/layer: unknown layer 'Lava'"},
        BadScene{"TemplatesThatSpawnEachOther",
                 R"({"templates": {
                      "A": {"components": [{"type": "Holder", "spawn": {"template": "B"}}]},
                      "B": {"components": [{"type": "Holder", "spawn": {"template": "A"}}]}},
                    "objects": [{"components": [{"type": "Holder", "spawn": {"template": "A"}}]}]})",
                 "/templates/B/components/0/spawn: template 'A' refers to itself: A -> B -> A"}),
    [](const auto& info) { return std::string(info.param.name); });

// Valid JSON errors carry nlohmann's message; only the prefix is ours.
TEST_F(SceneFileTest, InvalidJsonNamesTheFile) {
    try {
        tw.Load("{\"objects\": [", "Cut");
        FAIL();
    } catch (const LoadError& e) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // starts-with check: 0 means the prefix is there, and the text after it may differ.
        EXPECT_EQ(std::string(e.what()).rfind("Cut.scene.json: not valid JSON:", 0), 0u)
            << e.what();
    }
}

// A key written twice names the first object with an id to close after it,
// whatever sits between.
TEST_F(SceneFileTest, AKeyWrittenTwiceNamesTheNearestObjectWithAnId) {
    // Returning "loaded" when nothing is thrown turns a missed duplicate into an ordinary string
    // mismatch.
    auto error = [&](const std::string& text) {
        try {
            tw.Load(text, "Twice");
        } catch (const LoadError& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(error(R"({"objects": [{"id": "a", "tag": "x", "tag": "y"}]})"),
              "Twice.scene.json: the key 'tag' is written twice in one object (id 'a')");
    // The Probe object that repeats label has no id, so the enclosing object, which closes later,
    // supplies 'outer'.
    EXPECT_EQ(error(R"({"objects": [{"id": "outer", "components": [
                 {"type": "Probe", "label": "a", "label": "b"}]}]})"),
              "Twice.scene.json: the key 'label' is written twice in one object (id 'outer')");
    // The repeat is in the top-level object and no id follows it, so the message ends without one.
    EXPECT_EQ(error(R"({"objects": [], "objects": []})"),
              "Twice.scene.json: the key 'objects' is written twice in one object");
}

// The parser builds arrays apart from the objects they sit in; whatever
// nests in what, the document is the one written.
TEST_F(SceneFileTest, TheParserKeepsNestedArraysAndObjectsAsWritten) {
    TempDir dir;
    const std::string text = R"({"objects": [
      {"id": "a", "position": [1, 2.5, -3], "components": [], "children": [
        {"id": "b", "components": [{"type": "Holder", "numbers": [], "steps": [
          {"name": "s", "seconds": 1}, {"name": "t", "list": [[1, [2, []]], {"k": [null, true]}]}]}]}]},
      {"id": "c", "rotation": [0, 90, 0], "tag": "x"}],
     "values": {"v": [[[]], [{}], "w"]}})";
    const auto file = dir.Write("Nested.scene.json", text);
    // The nested text is parsed but not loaded, so its contents need not fit a component's fields.
    // The plain JSON parser is the yardstick, and the comparison covers the whole tree, empty
    // arrays included.
    EXPECT_EQ(ParseSceneFile(file), json::parse(text));
    tw.Load(R"({"objects": [{"id": "h", "position": [1, 2, 3], "components": [
      {"type": "Holder", "numbers": [4, 5, 6], "steps": [{"name": "a", "seconds": 2}, {"name": "b"}]},
      {"type": "Probe", "label": "p"}]}]})");
    EXPECT_EQ(tw.Get<Holder>("h").numbers, (std::vector<int>{4, 5, 6}));
    ASSERT_EQ(tw.Get<Holder>("h").steps.size(), 2u);
    EXPECT_EQ(tw.Get<Holder>("h").steps[1].name, "b");
    EXPECT_EQ(tw.Get<Probe>("h").label, "p");
    EXPECT_EQ(tw.Obj("h").transform().localPosition, glm::vec3(1, 2, 3));
}

// A library expands a scene once and stages it again from that while its
// files stay as they are; a part written since is read again, a part
// removed is the error it always was.
TEST_F(SceneFileTest, ALibraryReadsAPartAgainOnceItChanges) {
    TempDir dir;
    dir.Write("Root.scene.json", R"({"objects": [{"id": "holder", "include": ["p/part.json"]}]})");
    auto part = [&](const std::string& label) {
        dir.Write("p/part.json", R"({"objects": [{"id": "probe", "components": [
                    {"type": "Probe", "label": ")" +
                                     label + R"("}]}]})");
    };
    part("one");
    SceneLibrary lib(dir.path());
    // Stage builds the scene from the files and LoadStaged puts it into the world, so the label
    // shows which text was used. The included object ends up below the one that includes it, hence
    // holder/probe.
    auto load = [&] {
        tw.world.LoadStaged(lib.Stage(tw.world, "Root"), "Root");
        return tw.Obj("holder/probe").GetComponent<Probe>()->label;
    };
    EXPECT_EQ(load(), "one");
    // Staging again from unchanged files must give a complete scene, so the first load may not use
    // up what the library keeps.
    EXPECT_EQ(load(), "one");
    part("a longer label");  // a new size too, whatever the clock's grain
    EXPECT_EQ(load(), "a longer label");
    std::filesystem::remove(dir.path() / "p/part.json");
    try {
        lib.Stage(tw.world, "Root");
        FAIL() << "staged without its part";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot include 'p/part.json'"), std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace dog::test
