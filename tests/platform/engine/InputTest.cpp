// Input: frame edges of keys and buttons, mapped buttons, axes and touches.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Counts, per reader, the frames in which "e" read as just pressed.
class EdgeReader : public Component {
  public:
    // One counter for each place that reads the edge: OnFrame, the sequence and the delayed call.
    // Adding the bool adds 1 in a frame where the edge shows and 0 otherwise.
    int inFrame = 0, inSequence = 0, inDelayed = 0;
    void OnFirstRun() override { StartSequence(Watch()); }
    void OnFrame() override {
        inFrame += Keys().GetKeyDown("e");
        Invoke("Check", 0.0);  // due later in this same step
    }
    void Check() { inDelayed += Keys().GetKeyDown("e"); }
    // Reads before it waits, so the frame it starts in counts too. The co_await hands control back
    // once per pass; without it the loop would never leave its first frame.
    Sequence Watch() {
        for (;;) {
            inSequence += Keys().GetKeyDown("e");
            co_await NextFrame();
        }
    }
    Input& Keys() { return world().System<Input>(); }
    static void Describe(TypeBuilder<EdgeReader>& t) { t.Op("Check", &EdgeReader::Check); }
};

class InputTest : public ::testing::Test {
  protected:
    TestWorld tw{[](TypeRegistry& r) { r.Register<EdgeReader>("EdgeReader"); }};
    // Refers into tw.world, so it must stay declared after tw: members are built in declaration
    // order.
    Input& in = tw.world.System<Input>();
};

// Both changes arrive before a step. The frame must not swallow the press, so down, held and up
// all read true together, and all three are gone one step later.
TEST_F(InputTest, PressAndReleaseBetweenStepsLastsOneFrame) {
    in.SetKey("E", true);  // key names are not case-sensitive
    in.SetKey("e", false);
    tw.Step();
    EXPECT_TRUE(in.GetKeyDown("e"));
    EXPECT_TRUE(in.GetKey("e"));
    EXPECT_TRUE(in.GetKeyUp("e"));
    tw.Step();
    EXPECT_FALSE(in.GetKeyDown("e"));
    EXPECT_FALSE(in.GetKey("e"));
    EXPECT_FALSE(in.GetKeyUp("e"));
}

TEST_F(InputTest, HeldKeyHasOneDownAndOneUpEdge) {
    in.SetKey("left shift", true);
    tw.Step();
    EXPECT_TRUE(in.GetKeyDown("left shift"));
    in.SetKey("left shift", true);  // key repeat is not a new press
    // Three more frames with the key held: the state stays true while the down edge, which
    // belonged to the first of the four frames, is over.
    tw.Step(3);
    EXPECT_TRUE(in.GetKey("left shift"));
    EXPECT_FALSE(in.GetKeyDown("left shift"));
    in.SetKey("left shift", false);
    tw.Step();
    EXPECT_TRUE(in.GetKeyUp("left shift"));
    EXPECT_FALSE(in.GetKey("left shift"));
}

TEST_F(InputTest, EveryReaderOfTheFrameSeesTheEdgeOnce) {
    tw.Load(
        R"json({"objects": [{"id": "r", "name": "R", "components": [{"type": "EdgeReader"}]}]})json");
    // One step without input takes the reader through a frame before the press arrives.
    tw.Step();
    in.SetKey("e", true);
    in.SetKey("e", false);
    // Runs three frames beyond the edge. A count above 1 would mean the edge lingered, and 0 would
    // mean that reader missed it.
    tw.Step(4);
    auto& r = tw.Get<EdgeReader>("R");
    EXPECT_EQ(r.inFrame, 1);
    EXPECT_EQ(r.inSequence, 1);
    EXPECT_EQ(r.inDelayed, 1);
}

TEST_F(InputTest, ButtonsFollowTheirKeysAndDirectPresses) {
    // Jump is now held by two sources, its mapped key and a direct press. The up edge may come
    // only when the last of them lets go, which is the third step here.
    in.SetKey("space", true);
    in.SetButton("Jump", true);
    tw.Step();
    EXPECT_TRUE(in.GetButtonDown("Jump"));
    in.SetKey("space", false);  // still held directly
    tw.Step();
    EXPECT_TRUE(in.GetButton("Jump"));
    EXPECT_FALSE(in.GetButtonUp("Jump"));
    in.SetButton("Jump", false);
    tw.Step();
    EXPECT_TRUE(in.GetButtonUp("Jump"));

    // Mouse button 0 is mapped to Fire1 and also counts for anyKey.
    in.SetMouseButton(0, true);
    tw.Step();
    EXPECT_TRUE(in.GetButtonDown("Fire1"));
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.anyKey());
    EXPECT_FALSE(in.GetButton("fire1"));  // button names are exact
    EXPECT_FALSE(in.GetButton("NoSuchButton"));
}

TEST_F(InputTest, AxesFromValuesAndKeys) {
    in.SetAxis("Horizontal", 0.5f);
    tw.Step();
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 0.5f);
    // Takes the fed value back to 0, so the key alone decides the next readings.
    in.SetAxis("Horizontal", 0.0f);

    in.SetKey("d", true);
    tw.Step();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
    // The raw axis jumps to 1 at once, while the smoothed one gains 3 per second: 3/60 = 0.05
    // after one frame of 1/60 s.
    EXPECT_NEAR(in.GetAxis("Horizontal"), 3.0f / 60.0f, 1e-4);  // eased in
    // Half a second at 3 per second would add 1.5, so the axis is stopped at its limit of 1.
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), 1.0f);
    // The axis stands at 1 when the direction flips. Easing back from there would give 0.95 after
    // one frame; the expected value is -0.05, eased from 0.
    in.SetKey("d", false);
    in.SetKey("a", true);
    tw.Step();
    EXPECT_NEAR(in.GetAxis("Horizontal"), -3.0f / 60.0f, 1e-4);  // reversing snaps through 0

    // Deltas fed within one frame add up: 4 + 1 = 5 and -2 + 0 = -2. The next frame starts from
    // zero again.
    in.AddMouseDelta({4, -2});
    in.AddMouseDelta({1, 0});
    tw.Step();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 5.0f);
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -2.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchesContinueUntilTheyEnd) {
    in.SetTouches({{7, {100, 200}, {5, 0}, TouchPhase::Began}});
    tw.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    // Nothing new is fed, yet the touch stays: it turns Stationary, its delta drops to zero and
    // its position is kept.
    tw.Step();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, glm::vec2(0, 0));
    EXPECT_EQ(in.GetTouch(0).position, glm::vec2(100, 200));
    // The Ended touch can still be read for one frame, and the step after that removes it.
    in.SetTouches({{7, {110, 200}, {10, 0}, TouchPhase::Ended}});
    tw.Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    tw.Step();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.GetTouch(0).fingerId, 0);  // out of range: a default touch and a console line
    // Counted over the whole test, so the earlier reads of GetTouch(0), made while the touch
    // existed, must have written no such line.
    EXPECT_EQ(tw.console.Count("GetTouch(0)"), 1);
}

TEST_F(InputTest, MousePositionIsTheFramesAndCursorStateIsKept) {
    in.SetMousePosition({10, 20});
    EXPECT_EQ(in.mousePosition(), glm::vec2(0, 0));  // not before the frame starts
    tw.Step();
    EXPECT_EQ(in.mousePosition(), glm::vec2(10, 20));
    // Unlike the mouse position, the cursor state reads back without a step in between.
    in.SetCursorLocked(true);
    in.SetCursorVisible(false);
    EXPECT_TRUE(in.cursorLocked());
    EXPECT_FALSE(in.cursorVisible());
}

// Handles resolved before anything is fed, in any spelling, read what the
// names read once keys, buttons and axes arrive.
TEST_F(InputTest, HandlesResolvedEarlyReadTheSameAsNames) {
    KeyHandle shift = in.Key("Left Shift"), shiftLower = in.Key("left shift");
    ButtonHandle fire3 = in.Button("Fire3"), custom = in.Button("Dig");
    AxisHandle vertical = in.Axis("Vertical"), custom2 = in.Axis("Bark");
    EXPECT_EQ(shift.index, shiftLower.index);
    // A frame with the handles resolved and nothing fed: the key reads as up rather than failing.
    tw.Step();
    EXPECT_FALSE(in.GetKey(shift));
    in.SetKey("LEFT SHIFT", true);
    in.SetButton("Dig", true);
    in.SetKey("w", true);
    in.SetAxis("Bark", 0.5f);
    tw.Step();
    EXPECT_TRUE(in.GetKey(shift) && in.GetKeyDown(shift) && in.GetKey("left SHIFT"));
    EXPECT_TRUE(in.GetButton(fire3) && in.GetButtonDown(fire3));  // mapped to left shift
    EXPECT_TRUE(in.GetButton(custom) && in.GetButton("Dig"));
    // One frame after "w" goes down the raw axis is already full, while the eased one has only
    // begun to rise.
    EXPECT_EQ(in.GetAxisRaw(vertical), 1.0f);
    EXPECT_GT(in.GetAxis(vertical), 0.0f);
    EXPECT_EQ(in.GetAxis(vertical), in.GetAxis("Vertical"));
    EXPECT_EQ(in.GetAxis(custom2), 0.5f);
    in.SetKey("left shift", false);
    tw.Step();
    EXPECT_TRUE(in.GetKeyUp(shift) && in.GetButtonUp(fire3));
    // Names that were never fed read as not pressed or zero.
    EXPECT_FALSE(in.GetKey("never fed") || in.GetButton("Never") || in.GetAxis("Never") != 0);
    // This frame holds a release and no new press. "w" and "Dig" are still down, but their down
    // edges passed a frame ago.
    EXPECT_FALSE(in.anyKeyDown());
}

}  // namespace
}  // namespace dog::test
