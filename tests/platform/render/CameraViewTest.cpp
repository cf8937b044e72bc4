// The view of a camera: the scenes are left-handed (+z forward, +x right), so
// what is ahead lands in the middle, right on the right and up at the top.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include "platform/engine/Camera.h"
#include "platform/engine/Media.h"
#include "platform/render/SceneRenderer.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

class CameraViewTest : public ::testing::Test {
  protected:
    TestWorld tw{[](TypeRegistry& r) { RegisterMedia(r); }};
    Camera& cam = tw.world.CreateObject("Cam").AddComponent<Camera>();

    // Normalised device coordinates of a world point; w of the clip position in `w`.
    glm::vec3 Ndc(glm::vec3 p, float aspect = 16.0f / 9.0f, float* w = nullptr) {
        CameraView v = ViewOf(cam, aspect);
        glm::vec4 clip = v.projection * v.view * glm::vec4(p, 1);
        if (w) *w = clip.w;
        return glm::vec3(clip) / clip.w;
    }
};

TEST_F(CameraViewTest, AheadRightAndUpLandWhereTheyShould) {
    cam.transform().localPosition = {1, 2, 3};
    glm::vec3 ahead = Ndc({1, 2, 13});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(Ndc({3, 2, 13}).x, 0.1f);
    EXPECT_GT(Ndc({1, 4, 13}).y, 0.1f);
    float w = 0;
    Ndc({1, 2, -7}, 1.0f, &w);
    EXPECT_LT(w, 0) << "behind the camera";
    EXPECT_LT(Ndc({1, 2, 3.1f}).z, Ndc({1, 2, 100}).z) << "nearer is less deep";
}

TEST_F(CameraViewTest, FollowsTheCameraRotation) {
    cam.transform().SetEulerAngles({0, 90, 0});  // now facing +x, right is -z
    EXPECT_NEAR(Ndc({10, 0, 0}).x, 0, 1e-5);
    EXPECT_GT(Ndc({10, 0, -3}).x, 0.1f);
    cam.transform().SetEulerAngles({30, 0, 0});  // pitched down by half the 60-degree view
    EXPECT_NEAR(Ndc({0, 0, 10}).y, 1.0f, 1e-4) << "level ahead is now the top edge";
    EXPECT_NEAR(Ndc({0, -10 * std::tan(glm::radians(30.0f)), 10}).y, 0.0f, 1e-4);
}

TEST_F(CameraViewTest, FieldOfViewAndOrthographicSize) {
    cam.fieldOfView = 90;  // vertical: the edge of the view is at 45 degrees
    EXPECT_NEAR(Ndc({0, 5, 5}).y, 1.0f, 1e-4);
    cam.orthographic = true;
    cam.orthographicSize = 4;
    EXPECT_NEAR(Ndc({0, 4, 50}).y, 1.0f, 1e-4);
    EXPECT_NEAR(Ndc({0, 4, 5}).y, 1.0f, 1e-4);
    EXPECT_NEAR(Ndc({8, 0, 5}, 2.0f).x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace dog::test
#endif
