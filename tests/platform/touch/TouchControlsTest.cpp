// The touch controls: virtual buttons and axes with their frame edges, the
// keyboard fallback, the on-screen button and stick, and the play-script verbs.
#include <gtest/gtest.h>

#include <sstream>

#include "app/AppTestSupport.h"
#include "app/Registration.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiSystem.h"
#include "platform/touch/TouchButton.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchStick.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Follows input from its source to what the game reads. SetButton and SetAxis only record a value;
// the next world step publishes it, along with the one-frame down and up edges, so the tests step
// between feeding and reading. Keyboard keys stand in for virtual controls, while the on-screen
// button and stick turn pointer and touch input into virtual values. The last tests drive the same
// controls from play scripts run in a whole app.
struct Edges {
    bool held, down, up;
    friend bool operator==(const Edges&, const Edges&) = default;
    // Lets a failed comparison print the three flags by name.
    friend std::ostream& operator<<(std::ostream& os, const Edges& e) {
        return os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
    }
};

// Takes all three answers at once, so one comparison covers the state and both edges.
Edges Read(const TouchControls& tc, const char* button) {
    return {tc.GetButton(button), tc.GetButtonDown(button), tc.GetButtonUp(button)};
}

TEST(TouchControls, ButtonsHoldFromTheNextFrameAndEdgesLastOneFrame) {
    TestWorld tw;
    auto& tc = tw.world.System<TouchControls>();
    tc.SetButton("Fire1", true);
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{false, false, false}));  // not before the next frame
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{true, true, false}));
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{true, false, false}));
    tc.SetButton("Fire1", false);
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{false, false, true}));
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{false, false, false}));

    // A tap between two frames still holds for one frame.
    tc.SetButton("Fire2", true);
    // Press and release both arrive before the step, so the next frame shows held, down and up
    // together, and the one after it shows nothing.
    tc.SetButton("Fire2", false);
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire2"), (Edges{true, true, true}));
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire2"), (Edges{false, false, false}));

    // An unknown name reads as released, and asking about it does not create the button.
    EXPECT_EQ(Read(tc, "Nope"), (Edges{false, false, false}));
    EXPECT_FALSE(tc.HasButton("Nope"));
}

TEST(TouchControls, AxesAreClampedAndNaNReadsZero) {
    TestWorld tw;
    auto& tc = tw.world.System<TouchControls>();
    // Values beyond 1 are cut to the nearest end, so 3 gives 1 and -7 gives -1. NaN would slip
    // through plain comparisons, so its case is checked on its own.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.8f, -0.8f}, {3, 1}, {-7, -1}, {NAN, 0}};
    for (auto [fed, read] : cases) {
        tc.SetAxis("Horizontal", fed);
        tw.Step();
        EXPECT_EQ(tc.GetAxis("Horizontal"), read) << fed;
        EXPECT_EQ(tc.GetAxisRaw("Horizontal"), read) << fed;
    }
    // Releasing also waits for the next step before the axis reads zero.
    tc.ReleaseAll();
    tw.Step();
    EXPECT_EQ(tc.GetAxis("Horizontal"), 0.0f);
}

TEST(TouchControls, KeysStandInWhileNothingVirtualIsActive) {
    TestWorld tw;
    auto& tc = tw.world.System<TouchControls>();
    auto& input = tw.world.System<Input>();
    const std::pair<const char*, const char*> keys[] = {{"j", "Fire1"},
                                                        {"k", "Fire2"},
                                                        {"space", "Fire2"},
                                                        {"left shift", "Sprint"},
                                                        {"right shift", "Sprint"},
                                                        {"space", "Jump"},
                                                        {"j", "Attack"}};
    // Each key is let go and stepped before the next one, so every button starts from rest and
    // shows fresh edges. Space appears twice because it drives both Fire2 and Jump, as j does
    // Fire1 and Attack.
    for (auto [key, button] : keys) {
        input.SetKey(key, true);
        tw.Step();
        EXPECT_EQ(Read(tc, button), (Edges{true, true, false})) << key;
        input.SetKey(key, false);
        tw.Step();
        EXPECT_EQ(Read(tc, button), (Edges{false, false, true})) << key;
    }
    // MapKeys replaces the keys of one button and does not add to them. With j and x both down,
    // letting go of x alone releases Fire1, although j is still held.
    tc.MapKeys("Fire1", {"x"});
    input.SetKey("j", true);
    input.SetKey("x", true);
    tw.Step();
    EXPECT_TRUE(tc.GetButton("Fire1"));
    EXPECT_TRUE(tc.GetButton("Attack"));  // j still holds Attack
    input.SetKey("x", false);
    tw.Step();
    EXPECT_FALSE(tc.GetButton("Fire1"));

    // Arrows drive the axes until a virtual value is set; that one wins.
    input.SetKey("right", true);
    tw.Step();
    // The raw axis jumps straight to 1, while the smoothed one is still on its way after a single
    // frame.
    EXPECT_EQ(tc.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_GT(tc.GetAxis("Horizontal"), 0.0f);  // eased like the input manager's
    EXPECT_LT(tc.GetAxis("Horizontal"), 1.0f);
    // The right arrow stays down throughout. A virtual -0.5 overrides it in both readings, and a
    // virtual 0 counts as inactive, which hands the axis back to the key.
    tc.SetAxis("Horizontal", -0.5f);
    tw.Step();
    EXPECT_EQ(tc.GetAxis("Horizontal"), -0.5f);
    EXPECT_EQ(tc.GetAxisRaw("Horizontal"), -0.5f);
    tc.SetAxis("Horizontal", 0);
    tw.Step();
    EXPECT_EQ(tc.GetAxisRaw("Horizontal"), 1.0f);
}

// A canvas at 1280x720 (one unit a pixel): a button on the left, a stick base
// on the right with its knob at the base centre (940, 360) px.
constexpr const char* kControls = R"json({"objects": [
  {"name": "Controls", "components": [{"type": "Canvas"}], "children": [
    {"name": "Attack", "components": [
      {"type": "RectTransform", "anchoredPosition": [-300, 0], "size": [100, 100]},
      {"type": "Image"}, {"type": "PointerEvents"}, {"type": "TouchButton", "button": "Fire1"}]},
    {"name": "Bare", "components": [
      {"type": "RectTransform", "anchoredPosition": [-500, 0], "size": [100, 100]},
      {"type": "Image"}, {"type": "TouchButton", "button": "Fire2"}]},
    {"name": "Base", "components": [
      {"type": "RectTransform", "anchoredPosition": [300, 0], "size": [200, 200]}, {"type": "Image", "raycastTarget": false}],
     "children": [
      {"name": "Knob", "components": [
        {"type": "RectTransform", "size": [60, 60]}, {"type": "Image"}, {"type": "PointerEvents"},
        {"type": "TouchStick", "limit": 50}]}]}]}]})json";

// The canvas centre is (640, 360), and the button's anchored position of -300 puts it at 340
// across.
constexpr glm::vec2 kButtonPx{340, 360};
constexpr glm::vec2 kKnobPx{940, 360};

// Builds a touch from the three fields these tests use and leaves the rest at their defaults.
Touch Finger(int id, glm::vec2 px, TouchPhase phase) {
    Touch t;
    t.fingerId = id;
    t.position = px;
    t.phase = phase;
    return t;
}

TEST(TouchButton, HoldsItsButtonWhilePressedAndLetsGoWhenHidden) {
    TestWorld tw;
    tw.Load(kControls);
    tw.Step();
    auto& tc = tw.world.System<TouchControls>();
    auto& ui = tw.world.System<UiSystem>();
    // The press reaches the virtual button before the step, so that same step publishes it.
    ui.PointerDown(kButtonPx);
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{true, true, false}));
    ui.PointerUp(kButtonPx + glm::vec2(400, 0));  // released elsewhere: still lets go
    tw.Step();
    EXPECT_EQ(Read(tc, "Fire1"), (Edges{false, false, true}));

    ui.PointerDown(kButtonPx);
    tw.Step();
    // Hidden while still pressed and with no PointerUp to come, so the button has to let go by
    // itself.
    tw.Obj("Controls/Attack").SetActive(false);
    tw.Step();
    EXPECT_FALSE(tc.GetButton("Fire1"));
    // The world has stepped several times by now, yet the warning about the second button appears
    // once.
    EXPECT_EQ(tw.console.Count("TouchButton 'Fire2' on 'Controls/Bare' has no PointerEvents"), 1);
}

TEST(TouchStick, FollowsItsOwnFingerWithASquareClampAndReleasesToZero) {
    TestWorld tw;
    tw.Load(kControls);
    tw.Step();
    auto& tc = tw.world.System<TouchControls>();
    auto& ui = tw.world.System<UiSystem>();
    auto& input = tw.world.System<Input>();
    auto& stick = tw.Get<TouchStick>("Controls/Base/Knob");

    // The touch is already there when the press arrives, so the stick has finger 0 to follow.
    input.SetTouches({Finger(0, kKnobPx, TouchPhase::Began)});
    ui.PointerDown(kKnobPx);
    tw.Step();
    EXPECT_TRUE(stick.pressed());
    EXPECT_EQ(stick.output(), glm::vec2(0, 0));

    struct Case {
        glm::vec2 offsetPx;  // from the base centre, y down
        glm::vec2 output;
    };
    // Offsets are divided by the limit of 50 and y is flipped, so (25, 10) gives (0.5, -0.2). Each
    // axis is clamped alone: (300, -300) gives the corner (1, 1) and not a point on a circle, and
    // -80 across stops at -1 while 20 down still gives -0.4.
    const Case cases[] = {
        {{25, 10}, {0.5f, -0.2f}}, {{300, -300}, {1, 1}}, {{-80, 20}, {-1, -0.4f}}};
    for (const Case& c : cases) {
        input.SetTouches({Finger(0, kKnobPx + c.offsetPx, TouchPhase::Moved)});
        tw.Step();
        EXPECT_NEAR(stick.output().x, c.output.x, 1e-5f);
        EXPECT_NEAR(stick.output().y, c.output.y, 1e-5f);
        tw.Step();  // the axes read what the stick fed last frame
        EXPECT_NEAR(tc.GetAxis("Horizontal"), c.output.x, 1e-5f);
        EXPECT_NEAR(tc.GetAxis("Vertical"), c.output.y, 1e-5f);
    }

    // A second finger on a button does not drag the stick.
    input.SetTouches({Finger(0, kKnobPx + glm::vec2(-80, 20), TouchPhase::Stationary),
                      Finger(1, kButtonPx, TouchPhase::Began)});
    tw.Step();
    // Finger 1 also lies left of the base, but the first finger has not moved, so the output stays
    // where it was.
    EXPECT_NEAR(stick.output().x, -1.0f, 1e-5f);

    // Output and knob return to the centre at once, without a step; the axes follow on the next
    // one.
    ui.PointerUp(kKnobPx);
    EXPECT_EQ(stick.output(), glm::vec2(0, 0));
    EXPECT_EQ(tw.Get<RectTransform>("Controls/Base/Knob").anchoredPosition, glm::vec2(0, 0));
    tw.Step();
    EXPECT_EQ(tc.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(tc.GetAxisRaw("Vertical"), 0.0f);
}

TEST(TouchStick, FollowsTheMouseWhenThereAreNoTouches) {
    TestWorld tw;
    tw.Load(kControls);
    tw.Step();
    auto& input = tw.world.System<Input>();
    auto& stick = tw.Get<TouchStick>("Controls/Base/Knob");
    tw.world.System<UiSystem>().PointerDown(kKnobPx);
    // The mouse is 40 px above the centre: 40 / 50 = 0.8, positive because up is positive for the
    // stick.
    input.SetMousePosition(kKnobPx + glm::vec2(0, -40));
    tw.Step();
    EXPECT_NEAR(stick.output().y, 0.8f, 1e-5f);
}

TEST(TouchStick, TheKnobShowsKeyboardSteeringAndCentresWhenTheKeysLetGo) {
    TestWorld tw;
    tw.Load(kControls);
    tw.Step();
    auto& input = tw.world.System<Input>();
    auto& knob = tw.Get<RectTransform>("Controls/Base/Knob");
    auto& stick = tw.Get<TouchStick>("Controls/Base/Knob");
    input.SetKey("right", true);
    input.SetKey("up", true);
    tw.StepSeconds(1);  // eased all the way
    // The keys push the knob to its limit of 50 on each axis, up being positive. It only shows the
    // steering: the stick's output stays at zero, so the keys are not fed in a second time as a
    // virtual value.
    EXPECT_EQ(knob.anchoredPosition, glm::vec2(50, 50));
    EXPECT_EQ(stick.output(), glm::vec2(0, 0));  // the keys reach the game as keys, not twice
    input.SetKey("right", false);
    input.SetKey("up", false);
    // The axes ease back to zero as well, so the knob needs this time to reach the centre.
    tw.StepSeconds(1);
    EXPECT_EQ(knob.anchoredPosition, glm::vec2(0, 0));
}

// ---- Play-script verbs ----

struct ScriptRun {
    int code;
    std::string out, err;
};

// Runs a script in a new app, so no control stays held from one run to the next. The scenes come
// from the given folder, and the exit code and both output streams are handed back for the checks.
ScriptRun RunScript(const TempDir& dir, const std::string& text) {
    AppOptions o;
    o.scenesDir = dir.path();
    o.consoleToStderr = false;
    o.registerTypes = [](TypeRegistry& r) {
        // Adds the test's Counter type to the game's own, since the scene written below uses it.
        RegisterAll(r);
        r.Register<Counter>("Counter");
    };
    App app(o);
    std::ostringstream out, err;
    ScriptRunner runner(app, out, err);
    // The name given here is the one the error messages start with, as in t.play:2.
    int code = runner.Run(ParsePlayScript(text, "t.play"));
    return {code, out.str(), err.str()};
}

TEST(TouchScriptVerbs, FeedTheControlsAndNameUnknownControls) {
    TempDir dir;
    dir.Write("T.scene.json",
              R"json({"objects": [{"name": "A", "components": [{"type": "Counter"}]}]})json");
    // Holding a button across a wait and then releasing it covers the verbs that should succeed.
    ScriptRun ok = RunScript(
        dir,
        "start T\ntouch axis Vertical 0.5\ntouch hold Sprint\nwait 0.1\ntouch release Sprint\n");
    EXPECT_EQ(ok.code, 0) << ok.err;

    struct Bad {
        const char* line;
        const char* message;
    };
    // The script is stricter than SetAxis: a value of 1.5 is refused here instead of being clamped
    // to 1. The other two messages list the known names, so adding a button or an axis changes the
    // expected text.
    const Bad bad[] = {
        {"touch hold Fier1",
         "t.play:2: the touch controls have no button 'Fier1' (buttons: Attack, Fire1, Fire2, "
         "Jump, Sprint)"},
        {"touch axis Sideways 1",
         "t.play:2: the touch controls have no axis 'Sideways' (axes: Horizontal, Vertical)"},
        {"touch axis Vertical 1.5", "t.play:2: a touch axis goes from -1 to 1, not 1.5"},
    };
    for (const Bad& b : bad) {
        ScriptRun r = RunScript(dir, std::string("start T\n") + b.line + "\n");
        EXPECT_EQ(r.code, 2) << b.line;
        // Looks for the message anywhere in the error output, which may hold other text around it.
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace dog::test
