// Prefab instances: inner ids under a prefix, references in and out, overrides,
// nesting, and the hostile documents that used to overflow the stack.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppTestSupport.h"
#include "platform/engine/EngineTestTypes.h"
#include "platform/engine/SceneExpand.h"
#include "platform/engine/SceneFile.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Each test gets a fresh world that knows the engine test types, and an empty hook log, since the
// log is shared by the whole process.
class PrefabTest : public ::testing::Test {
  protected:
    PrefabTest() : tw(RegisterEngineTestTypes) { HookLog().clear(); }

    // Returns the loader's message, or "loaded" if the text was accepted. That word contains none
    // of the expected fragments, so an unexpected success fails the caller's check. The name "Bad"
    // is what puts "Bad.scene.json: " at the front of the message. Exceptions of other types pass
    // through and fail the test.
    std::string LoadError(const std::string& text) {
        try {
            tw.Load(text, "Bad");
        } catch (const dog::LoadError& e) {
            return e.what();
        }
        return "loaded";
    }
    TestWorld tw;
};

// A level-like prefab: a start point, a goal that points at the start and
// a binding to an object outside the prefab.
constexpr const char* kLevel =
    R"("Level": {"id": "Root", "components": [{"type": "Holder", "count": 1,
      "probe": {"ref": "Goal", "component": "Probe"}, "targets": [{"ref": "Start"}, {"ref": "hud"}]}],
    "children": [
      {"id": "Start", "position": [1, 0, 0]},
      {"id": "Goal", "components": [{"type": "Probe", "label": "goal", "other": {"ref": "Start"}}]}]})";

// The first instance has no idPrefix, so its id "L1" becomes the prefix and Start is reached as
// "L1/Start". The second sets the prefix "L2" and the name "Second" apart: references use
// "L2/Start", while tw.Obj finds the object by name as "Second/Start". Override keys are id paths
// inside the template, and the empty key means its root.
TEST_F(PrefabTest, InstancesGetPrefixedIdsAndTheirOwnReferences) {
    tw.Load(std::string(R"({"templates": {)") + kLevel + R"(},
      "objects": [
        {"id": "hud"},
        {"id": "L1", "template": "Level", "position": [10, 0, 0]},
        {"template": "Level", "idPrefix": "L2", "name": "Second",
         "overrides": {"": {"Holder": {"count": 7}}, "Goal": {"Probe": {"label": "far"}},
                       "Start": {"position": [5, 0, 0]}}},
        {"id": "watch", "components": [{"type": "Holder",
          "targets": [{"ref": "L1/Start"}, {"ref": "L2/Start"}], "probe": {"ref": "L2/Goal", "component": "Probe"}}]}]})");
    auto& l1 = tw.Obj("L1");
    auto& l2 = tw.Obj("Second");
    // Inner objects keep their own names; only the ids move under the prefix.
    auto* start1 = &tw.Obj("L1/Start");
    auto* start2 = &tw.Obj("Second/Start");
    // The instance's own position lands on the template's root. The inner Start keeps its local 1
    // in the first instance and takes the overridden 5 in the second.
    EXPECT_EQ(l1.transform().position().x, 10.0f);
    EXPECT_EQ(start2->transform().localPosition.x, 5.0f);
    EXPECT_EQ(start1->transform().localPosition.x, 1.0f);

    auto* h1 = l1.GetComponent<Holder>();
    auto* h2 = l2.GetComponent<Holder>();
    EXPECT_EQ(h1->count, 1);
    EXPECT_EQ(h2->count, 7);
    // Inside references point into their own instance; outside ones are kept.
    EXPECT_EQ(h1->targets[0].get(), start1);
    EXPECT_EQ(h2->targets[0].get(), start2);
    // The template has no object with the id "hud", so the reference gets no prefix and finds the
    // scene's own object.
    EXPECT_EQ(h1->targets[1].get(), &tw.Obj("hud"));
    EXPECT_EQ(h1->probe->other.get(), start1);
    EXPECT_EQ(h2->probe->label, "far");
    EXPECT_EQ(h1->probe->label, "goal");
    // References from outside reach the inner ids.
    auto& w = tw.Get<Holder>("watch");
    EXPECT_EQ(w.targets[0].get(), start1);
    EXPECT_EQ(w.targets[1].get(), start2);
    // The watcher's reference from outside and the level's own inner reference must end at the
    // same Probe, not at two copies.
    EXPECT_EQ(w.probe.get(), h2->probe.get());
}

// House places Door twice, so prefixes stack: the knobs become "H/Front/Knob" and "H/Back/Knob".
// House's own reference "Front/Knob" was written without knowing H and still has to land in this
// instance. The override crosses two template levels and must change the back knob alone, leaving
// the front one with the template's "brass".
TEST_F(PrefabTest, NestedPrefabsAndOverridesIntoThem) {
    tw.Load(R"({"templates": {
        "Door": {"id": "Door", "children": [{"id": "Knob", "components": [{"type": "Probe", "label": "brass"}]}]},
        "House": {"id": "House", "components": [{"type": "Holder", "targets": [{"ref": "Front/Knob"}]}],
                  "children": [{"id": "Front", "template": "Door"}, {"id": "Back", "template": "Door"}]}},
      "objects": [{"id": "H", "template": "House",
                   "overrides": {"Back/Knob": {"Probe": {"label": "iron"}}}},
                  {"id": "look", "components": [{"type": "Holder", "targets": [{"ref": "H/Back/Knob"}]}]}]})");
    EXPECT_EQ(tw.Get<Probe>("H/Front/Knob").label, "brass");
    EXPECT_EQ(tw.Get<Probe>("H/Back/Knob").label, "iron");
    EXPECT_EQ(tw.Get<Holder>("H").targets[0].get(), &tw.Obj("H/Front/Knob"));
    EXPECT_EQ(tw.Get<Holder>("look").targets[0].get(), &tw.Obj("H/Back/Knob"));
}

// A text used in two places is written once, as a named value.
TEST_F(PrefabTest, NamedValuesAreWrittenOnceAndInstancesOwnTheirRelativeOnes) {
    // A name starting with "./" is completed with the instance's id: "./label" reads "A/label" in
    // A and "B/label" in B. That is how one template gives each instance its own text. Names
    // without "./" are looked up as written, from any object.
    tw.Load(R"({"values": {"A/label": "alpha", "B/label": "beta", "count": 4},
      "templates": {"Tag": {"components": [{"type": "Probe", "label": {"$value": "./label"}}]}},
      "objects": [{"id": "A", "template": "Tag"}, {"id": "B", "template": "Tag"},
                  {"id": "h", "components": [{"type": "Holder", "count": {"$value": "count"},
                                              "word": {"$value": "A/label"}}]}]})");
    EXPECT_EQ(tw.Get<Probe>("A").label, "alpha");
    EXPECT_EQ(tw.Get<Probe>("B").label, "beta");
    EXPECT_EQ(tw.Get<Holder>("h").count, 4);
    EXPECT_EQ(tw.Get<Holder>("h").word, "alpha");
    // An unknown name is an error that gives the full place of the reference, not an empty string
    // in the field.
    EXPECT_NE(
        LoadError(
            R"({"objects": [{"components": [{"type": "Holder", "word": {"$value": "nope"}}]}]})")
            .find("/objects/0/components/0/word/$value: no value named 'nope'"),
        std::string::npos);
    // A relative name makes sense only where a value is used, so defining one is refused.
    EXPECT_NE(LoadError(R"({"values": {"x": 1, "./y": 2}, "objects": []})").find("/values/./y"),
              std::string::npos);
}

// One row of the error table. The name becomes part of the gtest case name, so it must be unique
// and hold only letters, digits and underscores.
struct BadPrefab {
    const char* name;
    const char* json;
    const char* message;  // part of the error
};

// PrefabTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class PrefabErrors : public PrefabTest, public ::testing::WithParamInterface<BadPrefab> {};

TEST_P(PrefabErrors, AreNamedAndNothingIsLoaded) {
    // Gives the world a good scene first, so that the check on the scene name can show a failed
    // load left it in place.
    tw.Load(R"({"objects": [{"id": "old"}]})", "Old");
    std::string e = LoadError(GetParam().json);
    EXPECT_NE(e.find(GetParam().message), std::string::npos) << e;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(e.rfind("Bad.scene.json: ", 0), 0u) << e;
    EXPECT_EQ(tw.world.sceneName(), "Old");
    // The object "old" has no components, so a line here could only come from a component of the
    // refused scene, created before the error was found.
    EXPECT_TRUE(HookLog().empty());
}

// Each message names the place where the mistake is written: a bad override points into
// /objects/0/overrides, a bad field in a template body into /templates/T. An empty override key
// leaves two slashes, as in "overrides//Holder". The number rows fail at different stages: 1e39 is
// a valid double but too large for a float, 18446744073709551615 is 2^64 - 1 and does not fit an
// int, and 1e400 overflows a double, so the JSON parser itself refuses it. A new row needs only a
// name, a text and a fragment of the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabErrors,
    ::testing::Values(
        BadPrefab{"SelfUse",
                  R"({"templates":{"Loop":{"template":"Loop"}},"objects":[{"template":"Loop"}]})",
                  "/templates/Loop: template 'Loop' uses itself: Loop -> Loop"},
        BadPrefab{
            "MutualUse",
            R"({"templates":{"A":{"children":[{"template":"B"}]},"B":{"template":"A"}},"objects":[]})",
            "uses itself: A -> B -> A"},
        BadPrefab{
            "BadOverridePath",
            R"({"templates":{"T":{"children":[{"id":"Kid"}]}},"objects":[{"template":"T","overrides":{"Kdi":{"active":false}}}]})",
            "/objects/0/overrides/Kdi: template 'T' has no object at 'Kdi' (its root's children: "
            "Kid)"},
        BadPrefab{
            "OverrideMissingComponent",
            R"({"templates":{"T":{"components":[{"type":"Probe"}]}},"objects":[{"template":"T","overrides":{"":{"Holder":{"count":1}}}}]})",
            "/objects/0/overrides//Holder: '.' in template 'T' has no Holder (it has: Probe)"},
        BadPrefab{
            "OverrideUnknownField",
            R"({"templates":{"T":{"components":[{"type":"Holder"}]}},"objects":[{"template":"T","overrides":{"":{"Holder":{"cnt":1}}}}]})",
            "/objects/0/overrides//Holder/cnt: Holder has no field 'cnt' (fields: count"},
        BadPrefab{
            "OverrideWrongType",
            R"({"templates":{"T":{"components":[{"type":"Holder"}]}},"objects":[{"template":"T","overrides":{"":{"Holder":{"count":"many"}}}}]})",
            "/objects/0/overrides//Holder/count: expected an integer, found \"many\""},
        BadPrefab{
            "ErrorInsideTemplateNamesItsPlace",
            R"({"templates":{"T":{"children":[{"components":[{"type":"Holder","count":true}]}]}},"objects":[{"template":"T"}]})",
            "/templates/T/children/0/components/0/count: expected an integer"},
        BadPrefab{
            "DuplicatePrefix",
            R"({"templates":{"T":{"children":[{"id":"Kid"}]}},"objects":[{"template":"T","idPrefix":"P"},{"template":"T","idPrefix":"P"}]})",
            "/templates/T/children/0/id: id 'P/Kid' is used twice"},
        BadPrefab{
            "AmbiguousComponent",
            R"({"templates":{"T":{"components":[{"type":"Probe"},{"type":"Probe"}]}},"objects":[{"template":"T","overrides":{"":{"Probe":{"label":"x"}}}}]})",
            "has 2 Probe components; write Probe#1 to Probe#2"},
        BadPrefab{"OverridesWithoutTemplate", R"({"objects":[{"overrides":{}}]})",
                  "/objects/0/overrides: overrides belongs to a template instance"},
        BadPrefab{"IncludeWithoutFolder", R"({"include":["a.json"],"objects":[]})",
                  "/include/0: includes need the scene folder"},
        BadPrefab{"FloatOutOfRange",
                  R"({"objects":[{"components":[{"type":"Holder","speed":1e39}]}]})",
                  "/objects/0/components/0/speed: number out of range for a float field"},
        BadPrefab{
            "UnsignedIntoInt",
            R"({"objects":[{"components":[{"type":"Holder","count":18446744073709551615}]}]})",
            "/objects/0/components/0/count: integer out of range"},
        BadPrefab{"NumberOverflow", R"({"objects":[{"position":[1e400,0,0]}]})", "not valid JSON"},
        BadPrefab{
            "KeyWrittenTwice",
            R"({"objects":[{"id":"L1","children":[{"id":"A"}],"position":[0,0,0],"children":[]}]})",
            "the key 'children' is written twice in one object (id 'L1')"}),
    [](const auto& info) { return std::string(info.param.name); });

// Objects and field values nest separately and have separate limits, so each gets a document 10000
// levels deep. Both must end in an ordinary LoadError; a loader that recursed without a limit
// could bring down the whole test program.
TEST_F(PrefabTest, DeepNestingIsRefusedNotAStackOverflow) {
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += R"({"children":[)";
    deep += "{}";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    std::string e = LoadError(R"({"objects":[)" + deep + "]}");
    // Prints only the start of the message on failure, since it could carry much of a very long
    // document.
    EXPECT_NE(e.find("objects nest more than 256 deep"), std::string::npos) << e.substr(0, 300);

    // Arrays inside one field this time. The objects are shallow, so the object limit cannot catch
    // it, and the error names the component that holds the value.
    std::string deepValue = "1";
    for (int i = 0; i < 10000; ++i) deepValue = "[" + deepValue + "]";
    e = LoadError(R"({"objects":[{"components":[{"type":"Holder","numbers":)" + deepValue +
                  "}]}]}");
    EXPECT_NE(e.find("/objects/0/components/0: values nest too deeply"), std::string::npos) << e;

    // As deep as allowed still loads.
    std::string ok;
    // 200 wrappers and the innermost object make 201 levels, below the limit of 256. No check
    // follows the load, because an exception thrown by it would fail the test.
    for (int i = 0; i < 200; ++i) ok += R"({"children":[)";
    ok += R"({"id":"bottom"})";
    for (int i = 0; i < 200; ++i) ok += "]}";
    tw.Load(R"({"objects":[)" + ok + "]}");
}

TEST_F(PrefabTest, StripOriginsLeavesWhatADesignerWrote) {
    // The template refers to "Lamp", which is one of its own ids, and to "hud", which is not, so
    // the two targets have to be treated differently when the prefix "P" is applied.
    json doc = json::parse(R"({"templates":{"T":{"id":"In", "children":[{"id":"Lamp"}],
        "components":[{"type":"Button","onClick":[{"target":"Lamp","op":"Ping"},{"target":"hud","op":"Ping"}]}]}},
      "objects":[{"template":"T","idPrefix":"P"}]})");
    // No scene library is passed; the one template needed is in the document itself.
    json flat = StripOrigins(ExpandScene(tw.world.registry(), doc, "x.scene.json", nullptr));
    // The id takes the prefix, but the name is drawn from the id as the template wrote it: "P/In"
    // against "In".
    EXPECT_EQ(flat["objects"][0]["id"], "P/In");
    EXPECT_EQ(flat["objects"][0]["name"], "In");
    // Binding targets inside the prefab follow it; outside ones stay.
    const json& onClick = flat["objects"][0]["components"][0]["onClick"];
    EXPECT_EQ(onClick[0]["target"], "P/Lamp");
    EXPECT_EQ(onClick[1]["target"], "hud");
    // Searches the whole text, so a "$at" mark left at any depth would be found.
    EXPECT_FALSE(flat.dump().find("$at") != std::string::npos) << flat.dump();
}

// Everything a load built: each object's place and plain keys, and every
// field of every component as the registry writes it (references as paths).
std::string Snapshot(const World& world) {
    std::string out;
    // A std::function, because the lambda has to call itself by name. It captures itself by
    // reference, which holds as long as it is not used after Snapshot returns.
    std::function<void(const SceneObject&)> add = [&](const SceneObject& o) {
        const Transform& t = o.transform();
        // The numbers go through json, which writes enough digits to tell close values apart;
        // std::to_string would round them to six decimals.
        out += o.Path() + " " + o.tag() + " " + std::to_string(o.layer()) +
               (o.activeSelf() ? " on " : " off ") +
               json{t.localPosition.x, t.localPosition.y, t.localPosition.z,
                    t.localRotation.w, t.localRotation.x, t.localScale.x}
                   .dump() +
               "\n";
        for (auto& c : o.components()) {
            // Works from the registered type, so a field added to a Describe function is compared
            // without a change here. Members that are not described, such as Probe's counters, do
            // not take part.
            const TypeInfo& type = c->type();
            out += "  " + type.name + (c->enabled() ? "" : " (disabled)");
            for (auto& f : type.fields)
                out += " " + f.name + "=" +
                       f.write(type.fromComponent(c.get()), world.registry()).dump();
            out += "\n";
        }
        // Children follow their parent in order, so a change in sibling order changes the text as
        // well.
        for (SceneObject* child : o.children()) add(*child);
    };
    for (SceneObject* r : world.Roots()) add(*r);
    return out;
}

// The loader builds instances straight from their templates; what it builds
// is what the flattened scene (every instance copied out) builds.
TEST_F(PrefabTest, ALoadBuildsWhatTheFlattenedSceneBuilds) {
    // The first scene covers the ways an instance can be written: with the same id as the
    // template's root, with overrides of fields, tag, layer and transform, with neither id nor
    // prefix, and with children and components of its own added to the template's. The second
    // repeats a root id further down and uses "Probe#2" to pick the second of two Probes, counting
    // from 1. The third sets an empty prefix, so the inner ids stay bare.
    const std::string scenes[] = {
        std::string(R"({"templates": {)") + kLevel + R"(},
          "objects": [{"id": "hud"},
            {"id": "Root", "template": "Level"},
            {"id": "L1", "template": "Level", "tag": "Player", "active": false,
             "overrides": {"": {"Holder": {"count": 3, "targets": [{"ref": "hud"}]}},
                           "Goal": {"Probe": {"enabled": false}, "tag": "Finish", "layer": 9},
                           "Start": {"position": [2, 3, 4], "scale": [2, 2, 2]}}},
            {"template": "Level"},
            {"template": "Level", "idPrefix": "L4", "children": [{"id": "extra"}],
             "components": [{"type": "Probe", "label": "own"}],
             "overrides": {"Goal": {"Probe": {"label": "x"}}}}]})",
        // The root's id written again inside, nested templates, Type#N.
        R"({"templates": {
            "Knob": {"id": "K", "components": [{"type": "Probe", "other": {"ref": "K"}},
                                                {"type": "Probe", "label": "second"}]},
            "Door": {"id": "D", "components": [{"type": "Holder", "targets": [{"ref": "D"}, {"ref": "In"}]}],
                     "children": [{"id": "In", "template": "Knob"}, {"id": "D"}]}},
          "objects": [{"id": "A", "template": "Door",
                       "overrides": {"In": {"Probe#2": {"label": "iron"}}}},
                      {"idPrefix": "B", "template": "Knob"}]})",
        // No prefix: the template's ids as written.
        std::string(R"({"templates": {)") + kLevel + R"(},
          "objects": [{"id": "hud"}, {"template": "Level", "idPrefix": "", "name": "Bare"}]})",
    };
    for (const std::string& text : scenes) {
        tw.Load(text, "Direct");
        // Taken as text before the next load, which replaces the objects it describes.
        const std::string direct = Snapshot(tw.world);
        // Copies the instances out and drops the origin marks, so the second load gets plain scene
        // text and must arrive at the same world without the direct template path.
        json flat = StripOrigins(
            ExpandScene(tw.world.registry(), json::parse(text), "Flat.scene.json", nullptr));
        tw.Load(flat.dump(), "Flat");
        // On a mismatch the flattened scene is printed with indentation, to show what the second
        // load was given.
        EXPECT_EQ(direct, Snapshot(tw.world)) << flat.dump(1);
    }
}

// A library scene staged again (from what its first stage did) is the same scene.
TEST_F(PrefabTest, ALibrarySceneStagedAgainIsTheSameScene) {
    // The library reads scenes from a folder, so the text is written to a temporary one.
    TempDir dir;
    dir.Write("Root.scene.json", std::string(R"({"templates": {)") + kLevel + R"(},
      "objects": [{"id": "hud"}, {"id": "L1", "template": "Level",
                   "overrides": {"Goal": {"Probe": {"label": "far", "enabled": false}}}},
                  {"id": "L2", "template": "Level", "children": [{"id": "kid"}]}]})");
    SceneLibrary lib(dir.path());
    // The first staging works from the file; the ones in the loop below have an earlier stage of
    // the same library to build on.
    tw.world.LoadStaged(lib.Stage(tw.world, "Root"), "Root");
    const std::string first = Snapshot(tw.world);
    // Makes sure the override shows in the snapshot. Otherwise the comparisons below could agree
    // on a scene that had lost it.
    EXPECT_NE(first.find("far"), std::string::npos) << first;
    // Two rounds, so that a second staging which altered what the library keeps would show up in
    // the third.
    for (int i = 0; i < 2; ++i) {
        tw.world.LoadStaged(lib.Stage(tw.world, "Root"), "Root");
        EXPECT_EQ(first, Snapshot(tw.world));
    }
    // Snapshots hold paths and cannot show which object a reference really reaches. This compares
    // addresses: after the last load the reference must lead to the Probe that is now in the
    // world.
    EXPECT_EQ(tw.Get<Holder>("L1").probe.get(), tw.Obj("L1/Goal").GetComponent<Probe>());
}

// The shipped gameplay scene, every type of the game registered: built from
// its templates, staged again from its plan, and from its flattened text.
TEST(ShippedPrefabs, MainSceneBuildsTheSameEveryWay) {
    TestWorld tw;
    SceneLibrary lib(DefaultScenesDir());
    tw.world.LoadStaged(lib.Stage(tw.world, "MainScene"), "MainScene");
    const std::string direct = Snapshot(tw.world);
    // Guards against two empty or nearly empty worlds passing as equal: the snapshot must exceed
    // 100,000 characters.
    EXPECT_GT(direct.size(), 100000u);
    tw.world.LoadStaged(lib.Stage(tw.world, "MainScene"), "MainScene");
    EXPECT_EQ(direct, Snapshot(tw.world));
    // The third way: the scene is expanded by the library, stripped of its origin marks and turned
    // back into text.
    const std::string flat = StripOrigins(lib.Expand(tw.world.registry(), "MainScene")).dump();
    // The text is staged as "Flat.scene.json" but loaded under the name "MainScene", as in the two
    // loads before.
    tw.world.LoadStaged(StageSceneText(tw.world, flat, "Flat.scene.json", &lib), "MainScene");
    EXPECT_EQ(direct, Snapshot(tw.world));
}

}  // namespace
}  // namespace dog::test
