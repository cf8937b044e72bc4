// World poses: kept between reads, yet always those of the current local
// values of the transform and every ancestor.
#include <gtest/gtest.h>

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "support/TestWorld.h"

namespace dog::test {
namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The world pose walked up the parent chain from scratch, as a reference.
glm::mat4 WalkMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition) *
                  glm::mat4_cast(t.localRotation) * glm::scale(glm::mat4(1.0f), t.localScale);
    return t.parent() ? WalkMatrix(*t.parent()) * m : m;
}
glm::quat WalkRotation(const Transform& t) {
    return t.parent() ? WalkRotation(*t.parent()) * t.localRotation : t.localRotation;
}
glm::vec3 WalkPosition(const Transform& t) {
    return t.parent() ? glm::vec3(WalkMatrix(*t.parent()) * glm::vec4(t.localPosition, 1.0f))
                      : t.localPosition;
}
glm::vec3 WalkScale(const Transform& t) {
    return t.parent() ? WalkScale(*t.parent()) * t.localScale : t.localScale;
}

void ExpectSameAsWalk(const Transform& t) {
    EXPECT_TRUE(SameBits(t.localToWorld(), WalkMatrix(t))) << t.object().name();
    EXPECT_TRUE(SameBits(t.position(), WalkPosition(t))) << t.object().name();
    EXPECT_TRUE(SameBits(t.rotation(), WalkRotation(t))) << t.object().name();
    EXPECT_TRUE(SameBits(t.lossyScale(), WalkScale(t))) << t.object().name();
    glm::vec3 p(0.3f, -1.7f, 2.9f);
    EXPECT_TRUE(SameBits(t.InverseTransformPoint(p),
                         glm::vec3(glm::inverse(WalkMatrix(t)) * glm::vec4(p, 1))))
        << t.object().name();
}

class TransformTest : public ::testing::Test {
  protected:
    TransformTest() {
        root.transform().localPosition = {1.5f, 2.25f, -3.0f};
        root.transform().SetLocalEulerAngles({10, 37, 5});
        root.transform().localScale = {2, 2, 2};
        mid.transform().localPosition = {-0.7f, 0.1f, 4.3f};
        mid.transform().SetLocalEulerAngles({0, -80, 12});
        mid.transform().localScale = {1, 0.5f, 3};
        leaf.transform().localPosition = {0.25f, 1.0f, -0.125f};
        leaf.transform().SetLocalEulerAngles({33, 0, -71});
    }
    TestWorld tw{[](TypeRegistry&) {}};
    SceneObject& root = tw.world.CreateObject("Root");
    SceneObject& mid = tw.world.CreateObject("Mid", &root);
    SceneObject& leaf = tw.world.CreateObject("Leaf", &mid);
};

TEST_F(TransformTest, WritesToAnyAncestorsFieldsShowAtOnceAndMatchAFreshWalkBitForBit) {
    ExpectSameAsWalk(leaf.transform());  // builds every cached pose
    ExpectSameAsWalk(root.transform());
    // Each write goes straight to a public field, with no call to say so.
    root.transform().localPosition.x += 0.5f;
    ExpectSameAsWalk(leaf.transform());
    mid.transform().localRotation =
        glm::normalize(mid.transform().localRotation * EulerDegrees({0, 5, 0}));
    ExpectSameAsWalk(leaf.transform());
    root.transform().localScale.y = 0.75f;
    ExpectSameAsWalk(leaf.transform());
    ExpectSameAsWalk(mid.transform());
    leaf.transform().localPosition.z = 9.0f;
    ExpectSameAsWalk(leaf.transform());
    // Setters in world terms go through the cached parent pose as well.
    leaf.transform().SetPosition({4, 5, 6});
    leaf.transform().SetRotation(EulerDegrees({0, 90, 0}));
    ExpectSameAsWalk(leaf.transform());
    EXPECT_NEAR(glm::distance(leaf.transform().position(), glm::vec3(4, 5, 6)), 0.0f, 1e-4f);
}

// A position or rotation read does not look at the own scale (neither depends
// on it); whatever does must still see a scale written between such reads.
TEST_F(TransformTest, AScaleWrittenBetweenPositionReadsShowsInScaleMatrixVersionAndChildren) {
    SceneObject& tip = tw.world.CreateObject("Tip", &leaf);
    tip.transform().localPosition = {1, 2, 3};
    ExpectSameAsWalk(tip.transform());
    const std::uint64_t v = leaf.transform().poseVersion();
    const glm::vec3 at = leaf.transform().position();
    leaf.transform().localScale = {3, 0.5f, 2};
    EXPECT_TRUE(SameBits(leaf.transform().position(), at));
    (void)leaf.transform().rotation();
    EXPECT_TRUE(SameBits(tip.transform().position(), WalkPosition(tip.transform())));
    EXPECT_NE(leaf.transform().poseVersion(), v);
    ExpectSameAsWalk(leaf.transform());
    ExpectSameAsWalk(tip.transform());
    // The same through the matrix and scale first.
    (void)tip.transform().rotation();
    leaf.transform().localScale = {1, 1, 4};
    (void)leaf.transform().position();
    EXPECT_TRUE(SameBits(leaf.transform().lossyScale(), WalkScale(leaf.transform())));
    ExpectSameAsWalk(tip.transform());
}

TEST_F(TransformTest, ReparentingAndRemovingTheParentGiveTheNewChainsPose) {
    // The new parent's pose is built before the leaf's, so it is the older of
    // the two and nothing but the new link says the leaf's is stale.
    SceneObject& other = tw.world.CreateObject("Other");
    other.transform().localPosition = {100, 0, 0};
    (void)other.transform().poseVersion();
    ExpectSameAsWalk(leaf.transform());
    leaf.SetParent(&other, false);
    ExpectSameAsWalk(leaf.transform());
    EXPECT_GT(leaf.transform().position().x, 99.0f);
    // Back under the old parent, whose pose is older still.
    leaf.SetParent(&mid, false);
    ExpectSameAsWalk(leaf.transform());
    leaf.SetParent(nullptr, false);
    ExpectSameAsWalk(leaf.transform());
    EXPECT_TRUE(SameBits(leaf.transform().position(), leaf.transform().localPosition));
}

TEST_F(TransformTest, PoseVersionMovesOnlyWhenThePoseMayHave) {
    const Transform& t = leaf.transform();
    std::uint64_t v = t.poseVersion();
    EXPECT_NE(v, 0u);
    EXPECT_EQ(t.poseVersion(), v);
    leaf.transform().localPosition = leaf.transform().localPosition;  // same value: same pose
    EXPECT_EQ(t.poseVersion(), v);
    root.transform().localPosition.y += 1.0f;
    std::uint64_t w = t.poseVersion();
    EXPECT_NE(w, v);
    EXPECT_EQ(t.poseVersion(), w);
}

}  // namespace
}  // namespace dog::test
