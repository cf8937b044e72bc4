// The RPG layer's on-screen stick: square clamp, linear output, the touch it
// follows, and release.
#include <gtest/gtest.h>

#include "characters/JoystickCanvas.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiSystem.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchStick.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// 1280x720 canvas at one unit a pixel; the base centre, and the knob at rest,
// is at (640, 360) px.
std::string Scene(float limit, const std::string& more = "") {
    // The text in more goes straight after the JoystickCanvas entry in the knob's component list,
    // so it must start with a comma. The limit is written as a decimal number, 50 as 50.000000,
    // which is still valid JSON.
    return R"json({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Base", "components": [{"type": "RectTransform", "size": [200, 200]}], "children": [
          {"name": "Knob", "components": [
            {"type": "RectTransform", "size": [60, 60]}, {"type": "Image"}, {"type": "PointerEvents"},
            {"type": "JoystickCanvas", "limit": )json" +
           std::to_string(limit) + "}" + more + "]}]}]}]}";
}

constexpr glm::vec2 kCentre{640, 360};

// Every test starts with the stick already held: the scene is loaded, one frame runs, then the
// pointer goes down at the knob's centre.
struct Stick : TestWorld {
    explicit Stick(float limit = 50, const std::string& more = "") {
        Load(Scene(limit, more));
        Step();
        world.System<UiSystem>().PointerDown(kCentre);
    }
    JoystickCanvas& js() { return Get<JoystickCanvas>("Canvas/Base/Knob"); }
    glm::vec2 knob() { return Get<RectTransform>("Canvas/Base/Knob").anchoredPosition; }
    // Sets the mouse at an offset from the base centre, not from its last place, then runs a frame
    // so the stick can read it. Pixel y grows downward while the stick's output grows upward.
    void MouseAt(glm::vec2 offsetPx) {
        world.System<Input>().SetMousePosition(kCentre + offsetPx);
        Step();
    }
};

void ExpectNear(glm::vec2 a, glm::vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
}

TEST(JoystickCanvas, ClampsToASquareAndIsLinearInTheOffset) {
    struct Case {
        glm::vec2 mousePx;  // offset from the centre, y down
        glm::vec2 position;
    };
    // With limit 50, (25, 10) px gives 25/50 = 0.5 and, with y flipped, -10/50 = -0.2. Each axis
    // is clamped alone: (70, 1) holds x at 1 and leaves y at -0.02, and a far corner gives (1, 1),
    // longer than a unit vector.
    const Case cases[] = {
        {{25, 10}, {0.5f, -0.2f}}, {{300, -300}, {1, 1}}, {{-400, 400}, {-1, -1}},
        {{70, 1}, {1, -0.02f}},    {{1, 0}, {0.02f, 0}},
    };
    Stick s;
    EXPECT_TRUE(s.js().press);
    EXPECT_EQ(JoystickCanvas::ins.get(), &s.js());
    for (const Case& c : cases) {
        s.MouseAt(c.mousePx);
        ExpectNear(s.js().position, c.position);
        ExpectNear(s.knob(), c.position * 50.0f);
    }
    s.world.System<UiSystem>().PointerUp(kCentre);
    EXPECT_FALSE(s.js().press);
    // No frame runs between the pointer going up and these checks, so the zeroing must happen
    // inside the release call.
    EXPECT_EQ(s.js().position, glm::vec2(0, 0));  // in the release itself
    EXPECT_EQ(s.knob(), glm::vec2(0, 0));
    s.MouseAt({30, 30});
    EXPECT_EQ(s.js().position, glm::vec2(0, 0));
}

TEST(JoystickCanvas, FollowsTheLastTouchThatBeganMovedOrEnded) {
    auto finger = [](int id, glm::vec2 offset, TouchPhase phase) {
        Touch t;
        t.fingerId = id;
        t.position = kCentre + offset;
        t.phase = phase;
        return t;
    };
    struct Case {
        std::vector<Touch> touches;
        glm::vec2 position;
    };
    // The cases run in order on one held stick, and the last relies on the one before it. A
    // stationary finger is passed over although it is last in the list, so finger 0 gives 10/50 =
    // 0.2. An ended touch still counts and wins over an earlier one: 25 px up gives 0.5.
    const Case cases[] = {
        {{finger(0, {25, 0}, TouchPhase::Began)}, {0.5f, 0}},
        {{finger(0, {10, 0}, TouchPhase::Moved), finger(1, {-25, 0}, TouchPhase::Stationary)},
         {0.2f, 0}},
        {{finger(0, {10, 0}, TouchPhase::Began), finger(1, {0, -25}, TouchPhase::Ended)},
         {0, 0.5f}},
        {{finger(0, {-25, 0}, TouchPhase::Canceled)}, {0, 0.5f}},  // skipped: stays where it was
    };
    Stick s;
    for (const Case& c : cases) {
        s.world.System<Input>().SetTouches(c.touches);
        s.Step();
        ExpectNear(s.js().position, c.position);
    }
}

// The gameplay HUD's stick: one knob moved by the JoystickCanvas also feeds
// the touch controls' axes through a TouchStick that only reads it.
TEST(JoystickCanvas, AKnobSharedWithATouchStickFeedsTheTouchAxes) {
    Stick s(50, R"json(, {"type": "TouchStick", "limit": 50, "followFinger": false})json");
    s.MouseAt({25, 10});
    // A second frame with the knob already moved, so the result does not depend on which of the
    // two components updates first.
    s.Step();
    auto& tc = s.world.System<TouchControls>();
    EXPECT_NEAR(tc.GetAxis("Horizontal"), 0.5f, 1e-5f);
    EXPECT_NEAR(tc.GetAxis("Vertical"), -0.2f, 1e-5f);
    s.world.System<UiSystem>().PointerUp(kCentre);
    s.Step();
    EXPECT_EQ(tc.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(s.Get<TouchStick>("Canvas/Base/Knob").output(), glm::vec2(0, 0));
}

TEST(JoystickCanvas, HidingItWhileHeldReleasesIt) {
    Stick s;
    s.MouseAt({25, 0});
    // Neither a pointer release nor a frame follows, so deactivation itself must drop the press
    // and zero the output.
    s.Obj("Canvas/Base/Knob").SetActive(false);
    EXPECT_FALSE(s.js().press);
    EXPECT_EQ(s.js().position, glm::vec2(0, 0));
}

TEST(JoystickCanvas, MoveEventsAreOnlyLoggedAndANonPositiveLimitGivesNoOutput) {
    // Limit 0 cannot scale an offset, so the output stays at zero. Two moved frames still give a
    // single log line about the limit.
    Stick s(0);
    s.MouseAt({25, 10});
    s.MouseAt({30, 10});
    EXPECT_EQ(s.js().position, glm::vec2(0, 0));
    EXPECT_EQ(s.console.Count("JoystickCanvas on 'Canvas/Base/Knob' has limit 0"), 1);
    s.js().OnMove();
    EXPECT_EQ(s.console.Count("Move"), 1);
}

}  // namespace
}  // namespace dog::test
