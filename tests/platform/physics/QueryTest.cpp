// Ray, line and sphere queries.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/SceneFile.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// A miss reads as "none", which lets the tests compare hits and misses the same way. This relies
// on the hit's collider being null when nothing was struck.
std::string NameOf(const RaycastHit& h) {
    return h.collider ? h.collider->object().name() : "none";
}

// Ground's top at y 0; Crate's top at y 2 over x 2..4; Mist a volume over y 4..6;
// Glass on "Ignore Raycast"; a dog body whose Head is a child collider.
constexpr const char* kRayScene = R"json({"objects": [
  {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [40, 1, 40]}]},
  {"name": "Crate", "position": [3, 1, 0], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "Mist", "position": [0, 5, 0], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"name": "Glass", "layer": "Ignore Raycast", "position": [-3, 1, 0], "components": [
    {"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"name": "Dog", "layer": "Animal", "position": [8, 0.5, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [1, 1, 2]}],
   "children": [{"name": "Head", "layer": "Animal", "position": [0, 1, 1], "components": [
     {"type": "SphereCollider", "radius": 0.4}]}]}
]})json";

// Looks at every part of one hit first, then runs a table of rays straight down that differ in
// start, length, layers and volumes, and last asks for all hits along one ray.
TEST(PhysicsQuery, RayStraightDownFindsTheGround) {
    TestWorld tw([](TypeRegistry& r) { RegisterPhysics(r); });
    tw.Load(kRayScene);
    auto& physics = tw.world.System<PhysicsWorld>();
    const glm::vec3 down(0, -1, 0);
    RaycastHit hit;
    // No step yet: colliders enabled by the load are already there.
    ASSERT_TRUE(physics.Raycast({0.5f, 20, 0.5f}, down, kUnlimited, kDefaultRaycastLayers, hit));
    EXPECT_EQ(NameOf(hit), "Ground");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    // The ray starts at y 20 and the ground's top is at 0, so the distance equals the starting
    // height.
    EXPECT_NEAR(hit.distance, 20.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-5f);

    struct RayCase {
        glm::vec3 origin;
        float maxDistance;
        // A layer counts only if its bit is set here; LayerMask builds such a mask from layer
        // names.
        int mask;
        bool triggers;
        // The nearest collider expected, or "none" for a ray that should miss.
        std::string name;
        // Compared only when the ray hits, so the 0 in a "none" case is a filler.
        float distance;
    };
    // Distances are 20 less the height of the surface: 18 for the crate's top at 2, 14 for the
    // mist's top at 6. The head's centre is at y 1.5 and its radius is 0.4, so its top at 1.9
    // gives 18.1, ahead of the dog's own box, whose top is at 1. The ray of length 10 ends at y
    // 10, above everything.
    const RayCase cases[] = {
        {{3, 20, 0}, kUnlimited, kDefaultRaycastLayers, false, "Crate", 18},   // the nearer one
        {{3, 20, 0}, kUnlimited, LayerMask({"Ground"}), false, "Ground", 20},  // the crate is
                                                                               // masked out
        {{3, 1, 0}, kUnlimited, kDefaultRaycastLayers, false, "Ground", 1},    // starts inside the
                                                                               // crate
        {{0, 20, 0}, 10.0f, kDefaultRaycastLayers, false, "none", 0},          // too short
        {{0, 20, 0}, kUnlimited, kDefaultRaycastLayers, true, "Mist", 14},     // volumes when asked
        {{-3, 20, 0}, kUnlimited, kDefaultRaycastLayers, false, "Ground", 20},  // "Ignore Raycast"
                                                                                // skipped
        {{-3, 20, 0}, kUnlimited, kAllLayers, false, "Glass", 18},
        {{8, 20, 1}, kUnlimited, LayerMask({"Animal"}), false, "Head", 18.1f},  // a body's child
                                                                                // collider
    };
    for (const RayCase& c : cases) {
        // Made anew for each case, so a miss cannot show the collider of an earlier hit.
        RaycastHit h;
        bool got = physics.Raycast(c.origin, down, c.maxDistance, c.mask, h, c.triggers);
        EXPECT_EQ(NameOf(h), c.name) << c.origin.x << "," << c.origin.y;
        EXPECT_EQ(got, c.name != "none");
        if (got) {
            EXPECT_NEAR(h.distance, c.distance, 1e-3f) << c.name;
        }
    }

    // One hit per collider is expected, nearest first. The mask takes in all layers, but only the
    // crate and the ground lie under x 3.
    auto all = physics.RaycastAll({3, 20, 0}, down, kUnlimited, kAllLayers);
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(NameOf(all[0]), "Crate");
    EXPECT_EQ(NameOf(all[1]), "Ground");
}

// Setting a transform alone does not move the collider that queries see. Either SyncTransforms or
// a step has to carry the change over, and both ways are tried.
TEST(PhysicsQuery, MovedCollidersAreQueriedAfterAStepOrSyncTransforms) {
    TestWorld tw([](TypeRegistry& r) { RegisterPhysics(r); });
    tw.Load(kRayScene);
    auto& physics = tw.world.System<PhysicsWorld>();
    tw.Step(3);
    RaycastHit hit;
    tw.Obj("Crate").transform().SetPosition({30, 1, 0});
    ASSERT_TRUE(physics.Raycast({3, 20, 0}, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    EXPECT_EQ(NameOf(hit), "Crate");  // still where the last step left it
    // From here the crate is at x 30, so the same ray passes where it was and reaches the ground.
    physics.SyncTransforms();
    ASSERT_TRUE(physics.Raycast({3, 20, 0}, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    EXPECT_EQ(NameOf(hit), "Ground");
    tw.Obj("Crate").transform().SetPosition({3, 1, 0});
    // This time the steps alone bring the collider back, with no call to SyncTransforms.
    tw.Step(3);
    ASSERT_TRUE(physics.Raycast({3, 20, 0}, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    EXPECT_EQ(NameOf(hit), "Crate");

    // A new scene replaces every collider.
    tw.Load(
        R"json({"objects": [{"name": "Rock", "components": [{"type": "SphereCollider"}]}]})json");
    // The rock has no position given and lies at the origin, so a ray at x 3 can only hit
    // something left over from the old scene.
    EXPECT_FALSE(physics.Raycast({3, 20, 0}, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    ASSERT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, kUnlimited, kAllLayers, hit));
    EXPECT_EQ(NameOf(hit), "Rock");
}

// The line runs along x from the enemy to the player at y 1, with the wall halfway. It starts
// inside the enemy's own controller, which must not count as a hit.
TEST(PhysicsQuery, LinecastIsBlockedByAWall) {
    TestWorld tw([](TypeRegistry& r) { RegisterPhysics(r); });
    tw.Load(R"json({"objects": [
      {"name": "Enemy", "tag": "Enemy", "position": [0, 1, 0], "components": [{"type": "CharacterController"}]},
      {"name": "Player", "tag": "Player", "position": [10, 1, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2}]},
      {"name": "Wall", "tag": "Wall", "position": [5, 1, 0], "components": [
        {"type": "BoxCollider", "size": [1, 3, 6]}]}
    ]})json");
    auto& physics = tw.world.System<PhysicsWorld>();
    glm::vec3 from = tw.Obj("Enemy").transform().position(),
              to = tw.Obj("Player").transform().position();
    RaycastHit hit;
    ASSERT_TRUE(physics.Linecast(from, to, hit));
    EXPECT_TRUE(hit.collider->object().CompareTag("Wall"));
    // The wall is 1 m thick and centred at 5, so the side facing the enemy is at 4.5 and its
    // normal points back along -x.
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    // Queried again without a step: switching the object off must take its collider out at once.
    tw.Obj("Wall").SetActive(false);
    ASSERT_TRUE(physics.Linecast(from, to, hit));
    EXPECT_EQ(NameOf(hit), "Player");  // not the enemy it starts inside
    // The player is 10 m away and its capsule has a radius of 0.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    // With the wall off, a line that ends at x 5 stops short of the player's side at 9.5, so
    // nothing beyond its end may be reported.
    EXPECT_FALSE(physics.Linecast(from, from + glm::vec3(5, 0, 0), hit));
}

TEST(PhysicsQuery, OverlapSphereIncludesItsEdge) {
    TestWorld tw([](TypeRegistry& r) { RegisterPhysics(r); });
    // Surfaces at 4 (Ball), 5 (Block), 6 (Pole) and 3 (Mist, a volume) from the origin.
    tw.Load(R"json({"objects": [
      {"name": "Ball", "position": [5, 0, 0], "components": [{"type": "SphereCollider", "radius": 1}]},
      {"name": "Block", "layer": "Obstacle", "position": [0, 0, -6], "rotation": [0, 90, 0], "components": [
        {"type": "BoxCollider", "size": [2, 2, 2]}]},
      {"name": "Pole", "position": [0, 7, 0], "components": [
        {"type": "CapsuleCollider", "radius": 0.5, "height": 2, "direction": 1}]},
      {"name": "Mist", "position": [-4, 0, 0], "components": [
        {"type": "SphereCollider", "isTrigger": true, "radius": 1}]}
    ]})json");
    auto& physics = tw.world.System<PhysicsWorld>();
    // Sorts the names because the order in which OverlapSphere returns colliders is not part of
    // what is tested. By default it takes all layers and includes volumes.
    auto names = [&](float radius, int mask = kAllLayers, bool triggers = true) {
        std::vector<std::string> out;
        for (Collider* c : physics.OverlapSphere({0, 0, 0}, radius, mask, triggers))
            out.push_back(c->object().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(2.99f), V{});
    EXPECT_EQ(names(3.0f), V{"Mist"});
    // The radius is the same as above, but volumes are left out, so the mist drops away.
    EXPECT_EQ(names(3.0f, kAllLayers, false), V{});
    EXPECT_EQ(names(3.999f), V{"Mist"});
    // The ball's surface is 0.00005 beyond this radius and still counts, while the gap of 0.001 in
    // the line above is too wide.
    EXPECT_EQ(names(3.99995f), (V{"Ball", "Mist"}));  // within the edge tolerance
    EXPECT_EQ(names(4.0f), (V{"Ball", "Mist"}));
    // The block's centre is 6 away and its half size is 1. The quarter turn leaves a cube's near
    // face at 5.
    EXPECT_EQ(names(5.0f), (V{"Ball", "Block", "Mist"}));
    // The inverted mask keeps every layer but the block's, so only the block goes missing.
    EXPECT_EQ(names(5.0f, ~LayerMask({"Obstacle"})), (V{"Ball", "Mist"}));
    // The pole stands along y with its centre at 7. Its height of 2 includes the round ends, so
    // its lowest point is at 6.
    EXPECT_EQ(names(6.0f), (V{"Ball", "Block", "Mist", "Pole"}));
}

}  // namespace
}  // namespace dog::test
