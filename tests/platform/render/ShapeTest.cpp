// MeshShape and the set of live shapes the window draws from.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/Shape.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Loads small scenes and checks that shape fields reach their MeshShape, and that the world's
// ShapeSet lists just the shapes that are enabled on active objects. Drawn and Count ask the set
// afresh on each call, so they show its state right after an object is switched, copied, destroyed
// or replaced by another scene.
class ShapeTest : public ::testing::Test {
  protected:
    TestWorld tw{[](TypeRegistry& r) { RegisterShapes(r); }};
    // Compares component addresses, so a copy with equal fields does not pass for the original.
    bool Drawn(const char* path) {
        auto* s = tw.Obj(path).GetComponent<MeshShape>();
        auto& live = tw.world.System<ShapeSet>().live();
        return std::find(live.begin(), live.end(), s) != live.end();
    }
    std::size_t Count() { return tw.world.System<ShapeSet>().live().size(); }
};

constexpr const char* kDog = R"json({
  "objects": [
    { "id": "dog", "name": "Dog", "children": [
      { "id": "body", "name": "Body", "components": [
        { "type": "MeshShape", "shape": "Capsule", "size": [0.5, 1.4, 0.5], "color": [0.6, 0.4, 0.2, 1] } ] },
      { "id": "head", "name": "Head", "components": [ { "type": "MeshShape", "shape": "Sphere" } ] } ] },
    { "id": "hidden", "name": "Hidden", "active": false, "components": [ { "type": "MeshShape" } ] }
  ]
})json";

TEST_F(ShapeTest, SceneFieldsLoad) {
    tw.Load(kDog);
    auto& body = tw.Get<MeshShape>("Dog/Body");
    EXPECT_EQ(body.shape, ShapeKind::Capsule);
    EXPECT_EQ(body.size, glm::vec3(0.5f, 1.4f, 0.5f));
    EXPECT_EQ(body.color, glm::vec4(0.6f, 0.4f, 0.2f, 1));
    auto& head = tw.Get<MeshShape>("Dog/Head");
    EXPECT_EQ(head.shape, ShapeKind::Sphere);
    // The scene gives the head no size, so this is the default.
    EXPECT_EQ(head.size, glm::vec3(1.0f));
}

TEST_F(ShapeTest, UnknownShapeNamesThePlace) {
    try {
        tw.Load(
            R"json({"objects": [{"id": "a", "name": "A", "components": [{"type": "MeshShape", "shape": "Cube"}]}]})json");
        FAIL() << "a shape named Cube loaded";
    } catch (const LoadError& e) {
        // The search is case-sensitive: the type name MeshShape alone would not match, so the
        // message has to mention the field.
        EXPECT_NE(std::string(e.what()).find("shape"), std::string::npos) << e.what();
    }
}

TEST_F(ShapeTest, LiveShapesOnlyAndFollowingTheirLife) {
    tw.Load(kDog);
    EXPECT_EQ(Count(), 2u);
    EXPECT_TRUE(Drawn("Dog/Body"));
    EXPECT_FALSE(Drawn("Hidden"));

    tw.Get<MeshShape>("Dog/Head").SetEnabled(false);
    EXPECT_FALSE(Drawn("Dog/Head"));
    EXPECT_TRUE(Drawn("Dog/Body"));
    // Switching off the parent takes the body out too, though the body itself was not touched.
    tw.Obj("Dog").SetActive(false);
    EXPECT_EQ(Count(), 0u);
    tw.Obj("Dog").SetActive(true);
    tw.Obj("Hidden").SetActive(true);
    EXPECT_TRUE(Drawn("Dog/Body"));
    EXPECT_TRUE(Drawn("Hidden"));
    // Reactivating the dog does not undo the head's own SetEnabled(false).
    EXPECT_FALSE(Drawn("Dog/Head"));

    SceneObject& copy = tw.world.Instantiate(tw.Obj("Dog"));
    // Body, Hidden and the copied body make three.
    EXPECT_EQ(Count(), 3u);  // the copy's body; its head is disabled like the original
    tw.world.Destroy(&copy);
    tw.world.Destroy(&tw.Obj("Hidden"));
    // The count is read only after a step has followed both Destroy calls: 3 - 2 = 1.
    tw.Step();
    EXPECT_EQ(Count(), 1u);
    EXPECT_TRUE(Drawn("Dog/Body"));

    // Loading replaces the old scene, so its last live shape must leave the set.
    tw.Load(R"json({"objects": []})json");
    EXPECT_EQ(Count(), 0u);
}

}  // namespace
}  // namespace dog::test
