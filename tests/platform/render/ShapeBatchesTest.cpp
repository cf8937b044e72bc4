// Sorting the live shapes into the renderer's instance lists.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ShapeBatches.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

constexpr const char* kScene = R"json({
  "objects": [
    { "id": "a", "name": "Crate", "position": [1, 2, 3],
      "components": [ { "type": "MeshShape", "shape": "Box", "size": [2, 4, 6], "color": [1, 0, 0, 1] } ] },
    { "id": "b", "name": "Ground", "components": [ { "type": "MeshShape", "shape": "Plane", "size": [10, 7, 20] } ] },
    { "id": "c", "name": "Mirror", "scale": [-1, 1, 1], "components": [ { "type": "MeshShape", "shape": "Box" } ] },
    { "id": "d", "name": "Bubble", "components": [ { "type": "MeshShape", "shape": "Sphere", "color": [1, 1, 1, 0.5] } ] },
    { "id": "e", "name": "Ghost", "components": [ { "type": "MeshShape", "shape": "Sphere", "color": [1, 1, 1, 0] } ] },
    { "id": "f", "name": "Leg", "components": [ { "type": "MeshShape", "shape": "Capsule", "size": [0.6, 2, 0.6] } ] },
    { "id": "g", "name": "Pebble", "components": [ { "type": "MeshShape", "shape": "Capsule", "size": [1, 0.4, 1] } ] }
  ]
})json";

class ShapeBatchesTest : public ::testing::Test {
  protected:
    TestWorld tw{[](TypeRegistry& r) { RegisterShapes(r); }};
    ShapeBatches batches;
    void SetUp() override {
        tw.Load(kScene);
        batches.Collect(tw.world.FindSystem<ShapeSet>());
    }
    std::size_t Size(ShapeKind k, ShapePass p) const { return batches.Get(k, p).size(); }
};

TEST_F(ShapeBatchesTest, EachShapeGoesToItsPass) {
    EXPECT_EQ(batches.count(), 6);  // the invisible one is left out
    EXPECT_EQ(Size(ShapeKind::Box, ShapePass::Opaque), 1u);
    EXPECT_EQ(Size(ShapeKind::Box, ShapePass::TwoSided), 1u)
        << "a mirrored object turns its faces inside out";
    EXPECT_EQ(Size(ShapeKind::Plane, ShapePass::TwoSided), 1u);
    EXPECT_EQ(Size(ShapeKind::Sphere, ShapePass::Blended), 1u);
    EXPECT_EQ(Size(ShapeKind::Sphere, ShapePass::Opaque), 0u);
    EXPECT_EQ(Size(ShapeKind::Capsule, ShapePass::Opaque), 2u);
}

TEST_F(ShapeBatchesTest, MatricesCarryPlaceAndSize) {
    const ShapeInstance& box = batches.Get(ShapeKind::Box, ShapePass::Opaque)[0];
    glm::vec3 corner(box.model * glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(corner, glm::vec3(2, 4, 6));  // (1,2,3) + half of (2,4,6)
    EXPECT_EQ(box.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(box.capsule, glm::vec2(0));
    // Normals stay perpendicular to the stretched faces: the top stays up.
    glm::mat3 n(box.normal0, box.normal1, box.normal2);
    glm::vec3 up = glm::normalize(n * glm::vec3(0, 1, 0));
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);

    const ShapeInstance& plane = batches.Get(ShapeKind::Plane, ShapePass::TwoSided)[0];
    EXPECT_EQ(glm::vec3(plane.model * glm::vec4(0.5f, 0, 0.5f, 1)), glm::vec3(5, 0, 10))
        << "a plane ignores size.y";
}

TEST_F(ShapeBatchesTest, CapsulesKeepRoundEnds) {
    const auto& caps = batches.Get(ShapeKind::Capsule, ShapePass::Opaque);
    ASSERT_EQ(caps.size(), 2u);
    for (const ShapeInstance& c : caps) {
        EXPECT_EQ(glm::vec3(c.model * glm::vec4(1, 1, 1, 1)), glm::vec3(1))
            << "no size in a capsule's matrix";
        if (c.capsule.x > 0.4f) {
            EXPECT_EQ(c.capsule, glm::vec2(0.5f, 0.0f)) << "shorter than wide: a sphere";
        } else {
            EXPECT_NEAR(c.capsule.x, 0.3f, 1e-6f);
            EXPECT_NEAR(c.capsule.y, 0.7f, 1e-6f);  // 2 m tall: 0.3 + 1.4 + 0.3
        }
    }
}

TEST_F(ShapeBatchesTest, ListsAreRebuiltEachFrame) {
    tw.Obj("Crate").SetActive(false);
    tw.Get<MeshShape>("Bubble").color.a = 1;
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(Size(ShapeKind::Box, ShapePass::Opaque), 0u);
    EXPECT_EQ(Size(ShapeKind::Sphere, ShapePass::Blended), 0u);
    EXPECT_EQ(Size(ShapeKind::Sphere, ShapePass::Opaque), 1u);
    batches.Collect(nullptr);
    EXPECT_EQ(batches.count(), 0);
    EXPECT_TRUE(batches.Get(ShapeKind::Capsule, ShapePass::Opaque).empty());
}

// The shadow map keeps the casters that stand still apart from those that
// move: a shape counts as still once it has kept its place for a while, and
// as moving again the frame it moves or its size changes.
TEST_F(ShapeBatchesTest, ShapesCountAsStillOnceUnmovedForAWhile) {
    const CullVolume all =
        CullVolume::FromViewProj(glm::orthoLH_NO(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f));
    auto crates = [&](Stillness which) {
        ShapeBatches::Levels out;
        batches.AppendVisible(ShapeKind::Box, ShapePass::Opaque, all, ShapeDetail::Full(), out, ~0,
                              which);
        return out[0].size();
    };
    EXPECT_EQ(crates(Stillness::Moving), 1u) << "a shape first seen counts as moving";
    EXPECT_EQ(crates(Stillness::Any), 1u);
    for (int i = 1; i < ShapeBatches::kStillFrames; ++i)
        batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Still), 0u) << "one frame short";
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Still), 1u);
    EXPECT_EQ(crates(Stillness::Moving), 0u);
    EXPECT_EQ(crates(Stillness::Any), 1u);

    tw.Obj("Crate").transform().SetPosition({1, 2.5f, 3});
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Moving), 1u) << "moved this frame";
    for (int i = 0; i < ShapeBatches::kStillFrames; ++i)
        batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Still), 1u);
    tw.Get<MeshShape>("Crate").size = {2, 4, 7};
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Moving), 1u) << "a new size moves its faces too";

    // Gone for a frame and back: it starts over as moving.
    for (int i = 0; i < ShapeBatches::kStillFrames; ++i)
        batches.Collect(tw.world.FindSystem<ShapeSet>());
    tw.Obj("Crate").SetActive(false);
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    tw.Obj("Crate").SetActive(true);
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    EXPECT_EQ(crates(Stillness::Moving), 1u);
}

// A camera at the origin looking along +z (left-handed, like the scenes).
TEST(CullVolume, KeepsWhatTouchesTheViewAndDropsWhatIsWhollyOutside) {
    const glm::mat4 viewProj =
        glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
        glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const CullVolume v = CullVolume::FromViewProj(viewProj);
    struct Case {
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    for (const Case& c : {Case{{0, 0, 10}, 0.5f, true}, Case{{0, 0, -10}, 0.5f, false},
                          Case{{0, 0, -10}, 10.5f, true}, Case{{0, 0, 150}, 1, false},
                          Case{{0, 0, 100.5f}, 1, true}, Case{{40, 0, 10}, 1, false},
                          Case{{40, 0, 10}, 30, true}, Case{{0, -30, 10}, 1, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius);
        EXPECT_EQ(v.Sees(c.centre, c.radius), c.seen);
    }
}

// Only the shapes whose bounds reach into the volume are handed on; a
// shape's size counts, not only its centre.
TEST_F(ShapeBatchesTest, AppendVisibleKeepsShapesReachingIntoTheVolume) {
    // The 2 x 4 x 6 crate at z 3 is held in a sphere of radius 6: it reaches z 9.
    const glm::mat4 beyond = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 3.0f, 9.5f, 20.0f);
    std::vector<ShapeInstance> out;
    batches.AppendVisible(ShapeKind::Box, ShapePass::Opaque, CullVolume::FromViewProj(beyond), out);
    EXPECT_TRUE(out.empty());
    const glm::mat4 nearer = glm::orthoLH_NO(-1.0f, 1.0f, -1.0f, 3.0f, 8.5f, 20.0f);
    batches.AppendVisible(ShapeKind::Box, ShapePass::Opaque, CullVolume::FromViewProj(nearer), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].color, glm::vec4(1, 0, 0, 1));
}

// Round shapes get fewer slices as they shrink on screen; under half a pixel
// they are not drawn. 1000 px for a metre at 1 m: a ball reaching 0.5 m is 500 px at
// 1 m, 20 px at 25 m, 6 px at about 83 m.
TEST(ShapeDetail, LevelFollowsTheRadiusOnScreen) {
    const ShapeDetail d = ShapeDetail::Perspective(glm::vec3(0), 1000.0f);
    struct Case {
        float distance, radius;
        int level;
    };
    for (const Case& c : {Case{1, 0.5f, 0}, Case{24, 0.5f, 0}, Case{26, 0.5f, 1}, Case{80, 0.5f, 1},
                          Case{90, 0.5f, 2}, Case{900, 0.5f, 2},
                          Case{1100, 0.5f, ShapeDetail::kDropped}, Case{0.2f, 0.5f, 0}}) {
        SCOPED_TRACE(testing::Message() << c.radius << " m at " << c.distance << " m");
        EXPECT_EQ(d.Level({0, 0, c.distance}, c.radius), c.level);
    }
    const ShapeDetail sun = ShapeDetail::Orthographic(17.0f);  // px per metre, any distance
    EXPECT_EQ(sun.Level({0, 0, 500}, 2.0f), 0);
    EXPECT_EQ(sun.Level({0, 0, 5}, 0.2f), 2);
    EXPECT_EQ(sun.Level({0, 0, 5}, 0.02f), ShapeDetail::kDropped);
    EXPECT_EQ(ShapeDetail::Full().Level({0, 0, 1e6f}, 1e-4f), 0);
}

// A row of balls and crates along +z from a camera at the origin: the split
// by level keeps the near ones fine, coarsens the far ones, drops the specks,
// and hands each level on nearest first (blended: farthest first).
TEST(ShapeBatchesDetail, SplitsByLevelAndSortsByDistance) {
    TestWorld tw{[](TypeRegistry& r) { RegisterShapes(r); }};
    std::string objects;
    auto add = [&](const char* shape, float z, float alpha) {
        if (!objects.empty()) objects += ",";
        objects += R"({"position": [0, 0, )" + std::to_string(z) +
                   R"(], "components": [{"type": "MeshShape", "shape": ")" + shape +
                   R"(", "color": [1, 1, 1, )" + std::to_string(alpha) + "]}]}";
    };
    // Given farthest first, so the order out is the sort's doing.
    for (float z : {5000.0f, 200.0f, 30.0f, 3.0f, 10.0f}) {
        add("Sphere", z, 1);
        add("Box", z, 1);
        add("Sphere", z, 0.5f);
    }
    tw.Load(R"({"objects": [)" + objects + "]}");
    ShapeBatches batches;
    batches.Collect(tw.world.FindSystem<ShapeSet>());
    const glm::mat4 viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 10000.0f) *
                               glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    const CullVolume volume = CullVolume::FromViewProj(viewProj);
    const ShapeDetail detail = ShapeDetail::Perspective(glm::vec3(0), 500.0f);
    auto zs = [](const std::vector<ShapeInstance>& list) {
        std::vector<float> out;
        for (const ShapeInstance& in : list) out.push_back(in.model[3].z);
        return out;
    };
    // A unit ball reaches 0.5 m: 250 px at 1 m, 8 px at 30 m, 1.25 px at 200 m.
    ShapeBatches::Levels balls;
    batches.AppendVisible(ShapeKind::Sphere, ShapePass::Opaque, volume, detail, balls);
    EXPECT_EQ(zs(balls[0]), (std::vector<float>{3, 10}));
    EXPECT_EQ(zs(balls[1]), (std::vector<float>{30}));
    EXPECT_EQ(zs(balls[2]), (std::vector<float>{200}));  // the 5 km one is under a pixel
    ShapeBatches::Levels crates;
    batches.AppendVisible(ShapeKind::Box, ShapePass::Opaque, volume, detail, crates);
    EXPECT_EQ(zs(crates[0]), (std::vector<float>{3, 10, 30, 200})) << "a box has one level";
    EXPECT_TRUE(crates[1].empty() && crates[2].empty());
    ShapeBatches::Levels bubbles;
    batches.AppendVisible(ShapeKind::Sphere, ShapePass::Blended, volume, detail, bubbles);
    EXPECT_EQ(zs(bubbles[0]), (std::vector<float>{200, 30, 10, 3}))
        << "see-through shapes blend back to front, in one draw";
}

}  // namespace
}  // namespace dog::test
#endif
