// UI widgets: fill clamping, button clicks and listeners, sliders, layout,
// pointer routing, the highlight effect and the recording immediate-mode GUI.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Shared by the whole process and written by scene bindings and listeners alike, which lets a test
// check the order between the two. The fixture empties it before each test.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The far end of every binding in these scenes.
class Counter : public Component {
  public:
    void Add(int n) { Calls().push_back("Add " + std::to_string(n)); }
    void Set(float v) { Calls().push_back("Set " + codec::FormatFloat(v)); }
    void Down() { Calls().push_back("Down"); }
    void Up() { Calls().push_back("Up"); }
    // These names are what the "op" entries in the scene JSON refer to.
    static void Describe(TypeBuilder<Counter>& t) {
        t.Op("Add", &Counter::Add)
            .Op("Set", &Counter::Set)
            .Op("Down", &Counter::Down)
            .Op("Up", &Counter::Up);
    }
};

// Draws a small menu with the immediate-mode GUI while `menu` is set.
class Menu : public Component {
  public:
    bool menu = true;
    int retries = 0;
    void OnGui(ImmediateGui& gui) override {
        if (!menu) return;
        glm::vec2 s = gui.screenSize();
        gui.Box({s.x / 2 - 100, s.y / 2 - 120, 200, 160}, "Game Over");
        // Button both draws and answers: it returns true in the frame that handles a press, so one
        // press adds one retry.
        if (gui.Button({s.x / 2 - 80, s.y / 2 - 80, 160, 40}, "Retry")) retries++;
    }
    static void Describe(TypeBuilder<Menu>& t) { t.Field("menu", &Menu::menu); }
};

class UiTest : public ::testing::Test {
  protected:
    UiTest() { Calls().clear(); }
    // Types have to be registered before a test loads a scene that names them. The world is also
    // declared ahead of ui because members are built in declaration order and ui is taken from it.
    TestWorld tw{[](TypeRegistry& r) {
        RegisterUi(r);
        r.Register<Counter>("Counter");
        r.Register<Menu>("Menu");
    }};
    UiSystem& ui = tw.world.System<UiSystem>();
};

// ---- Image ----

struct FillCase {
    float in, out;
};
class ImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// Runs once per FillCase and covers both ways in: the value read from the scene and the one passed
// to SetFillAmount. For instance 2 must come out as 1 either way.
TEST_P(ImageFillTest, FillAmountIsClampedFromSceneAndCode) {
    auto [in, out] = GetParam();
    tw.Load(R"json({"objects": [{"id": "bar", "name": "Bar",
        "components": [{"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": )json" +
            codec::FormatFloat(in) + "}]}]}");
    auto& img = tw.Get<Image>("Bar");
    EXPECT_FLOAT_EQ(img.fillAmount(), out);
    // Moves the fill away from the loaded result first; otherwise the next call could do nothing
    // and the check would still pass.
    img.SetFillAmount(0.25f);
    img.SetFillAmount(in);
    EXPECT_FLOAT_EQ(img.fillAmount(), out);
    EXPECT_EQ(codec::ShowComponent(&img),
              codec::FormatFloat(out));  // `expect field` reads an image as its fill
}
INSTANTIATE_TEST_SUITE_P(Cases, ImageFillTest,
                         ::testing::Values(FillCase{-1, 0}, FillCase{0.5f, 0.5f}, FillCase{2, 1},
                                           FillCase{1, 1}));

// ---- Button ----

constexpr const char* kButtonScene = R"json({"objects": [
  {"id": "counter", "name": "Counter", "components": [{"type": "Counter"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "ok", "name": "Ok", "components": [
      {"type": "RectTransform", "size": [200, 80]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 1}]}]},
    {"id": "label", "name": "Label", "components": [{"type": "Text", "text": "Coins: 20"}]}
  ]}]})json";

// The scene binding adds its entry before the listeners, which run in the order they were added.
// The second one throws, and the click has to catch that, write it to the console and carry on to
// the third while still returning true.
TEST_F(UiTest, ClickRunsSceneBindingsThenListenersInOrder) {
    tw.Load(kButtonScene);
    auto& b = tw.Get<Button>("Canvas/Ok");
    b.AddListener([] { Calls().push_back("first"); });
    b.AddListener([] { throw std::runtime_error("bad listener"); });
    b.AddListener([] { Calls().push_back("third"); });
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 1", "first", "third"}));
    EXPECT_EQ(tw.console.Count("bad listener"), 1);  // logged; the rest still ran
}

// Four separate conditions block a click: the interactable flag, the object's active state, the
// button's enabled state and the enabled state of the canvas above it. Each of the first three is
// restored before the next is tried, so a failure points at a single condition. Neither the
// binding nor the listener may run in any of them.
TEST_F(UiTest, ButtonsThatCannotBeClickedDoNothing) {
    tw.Load(kButtonScene);
    auto& b = tw.Get<Button>("Canvas/Ok");
    int heard = 0;
    b.AddListener([&] { heard++; });

    b.interactable = false;
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(codec::ShowComponent(&b), "not-interactable");
    b.interactable = true;
    EXPECT_EQ(codec::ShowComponent(&b), "interactable");

    tw.Obj("Canvas/Ok").SetActive(false);
    EXPECT_FALSE(b.Click());
    tw.Obj("Canvas/Ok").SetActive(true);

    b.SetEnabled(false);
    EXPECT_FALSE(b.Click());
    b.SetEnabled(true);

    tw.Get<Canvas>("Canvas").SetEnabled(false);
    EXPECT_FALSE(b.Click());

    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(heard, 0);
}

TEST_F(UiTest, RemovingListenersKeepsTheSceneBindings) {
    tw.Load(kButtonScene);
    auto& b = tw.Get<Button>("Canvas/Ok");
    ListenerId a = b.AddListener([] { Calls().push_back("a"); });
    b.AddListener([] { Calls().push_back("b"); });
    EXPECT_TRUE(b.RemoveListener(a));
    // The id is spent after the first removal, so a second attempt reports false and leaves the
    // other listener in place.
    EXPECT_FALSE(b.RemoveListener(a));
    b.Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 1", "b"}));

    // Rebinding at run time, as the free-roam level offer does.
    Calls().clear();
    // Clears what AddListener added but not the onClick entries from the scene, which is why "Add
    // 1" still comes before "rebound".
    b.RemoveAllListeners();
    b.AddListener([] { Calls().push_back("rebound"); });
    b.Click();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 1", "rebound"}));
}

TEST_F(UiTest, ListenerChangesDuringAClickApplyFromTheNextClick) {
    tw.Load(kButtonScene);
    auto& b = tw.Get<Button>("Canvas/Ok");
    // The listener needs a handle to the button it is attached to, so that it can change the list
    // while that list is being run.
    Ref<Button> ref(&b);
    b.AddListener([ref] {
        Calls().push_back("self-removing");
        ref->RemoveAllListeners();
        ref->AddListener([] { Calls().push_back("added"); });
    });
    b.AddListener([] { Calls().push_back("second"); });
    // The first click works through the listeners as they stood when it began: "second" still runs
    // although it has just been removed, and "added" does not run yet. The second click sees the
    // new list, with "added" alone after the binding.
    b.Click();
    b.Click();
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Add 1", "self-removing", "second", "Add 1", "added"}));
}

TEST_F(UiTest, TextReadsAsItsText) {
    tw.Load(kButtonScene);
    EXPECT_EQ(codec::ShowComponent(&tw.Get<Text>("Canvas/Label")), "Coins: 20");
}

// ---- Slider ----

TEST_F(UiTest, SliderClampsAndNotifiesWithTheNewValue) {
    // "value" sorts before "wholeNumbers" in the file: the rounding must not depend on it.
    tw.Load(R"json({"objects": [
      {"id": "counter", "name": "Counter", "components": [{"type": "Counter"}]},
      {"id": "s", "name": "Speed", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10,
        "value": 3.6, "wholeNumbers": true,
        "onValueChanged": [{"target": "counter", "component": "Counter", "op": "Set"}]}]}]})json");
    auto& s = tw.Get<Slider>("Speed");
    // 3.6 rounds to 4, which holds only if wholeNumbers has been taken into account by the time
    // the value is settled.
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    EXPECT_TRUE(Calls().empty());  // loading does not notify

    std::vector<float> heard;
    s.AddListener([&](float v) { heard.push_back(v); });
    // -5 is clamped to the minimum, a change from 4 to 0, so it notifies. 12 is clamped to 10 and
    // notifies with 10, not with the number asked for. The binding has no "arg" in the scene, so
    // Set receives the slider's new value.
    s.SetValue(-5);
    s.SetValue(0.2f);  // rounds to the same 0: no notification
    s.SetValue(12);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Set 0", "Set 10"}));
    EXPECT_EQ(heard, (std::vector<float>{0, 10}));
    EXPECT_FLOAT_EQ(s.value(), 10.0f);
}

// ---- Layout and pointer routing ----

TEST_F(UiTest, RectanglesFollowAnchorsPivotAndCanvasScale) {
    tw.Load(
        R"json({"objects": [{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [
      {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [1, 1], "size": [-80, -40]}], "children": [
        {"id": "corner", "name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 0],
          "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-10, 10], "size": [100, 50]}]}]}]}]})json");
    // The panel's anchors span the whole 1280x720 canvas and its size is added to that span: 1280
    // - 80 = 1200 and 720 - 40 = 680, centred at offset (40, 20). The panel's bottom-right is
    // therefore (1240, 700). The corner's pivot sits 10 left and 10 up from there, at (1230, 690),
    // and taking off its 100x50 size gives (1130, 640).
    auto& panel = tw.Get<RectTransform>("C/Panel");
    auto& corner = tw.Get<RectTransform>("C/Panel/Corner");
    EXPECT_EQ(panel.screenRect({1280, 720}), (Rect{40, 20, 1200, 680}));
    // Bottom-right of the panel, 10 units in: y down on screen.
    EXPECT_EQ(corner.screenRect({1280, 720}), (Rect{1130, 640, 100, 50}));
    // Twice the reference resolution: everything doubles.
    EXPECT_EQ(corner.screenRect({2560, 1440}), (Rect{2260, 1280, 200, 100}));

    // The point is given in screen pixels together with the screen size. It places the pivot, not
    // the top-left, so with pivot [1, 0] the rectangle extends left and up from it.
    corner.SetScreenPosition({640, 360}, {1280, 720});
    Rect r = corner.screenRect({1280, 720});
    EXPECT_FLOAT_EQ(r.x + r.w, 640);  // the pivot (bottom-right) is at the point
    EXPECT_FLOAT_EQ(r.y + r.h, 360);

    auto& loose = tw.world.CreateObject("Loose").AddComponent<RectTransform>();
    EXPECT_EQ(loose.screenRect({1280, 720}), Rect{});  // under no canvas
}

// Two canvases; the upper one (sortOrder 1) is declared first so that only
// the sort order can put it on top.
constexpr const char* kPointerScene = R"json({"objects": [
  {"id": "counter", "name": "Counter", "components": [{"type": "Counter"}]},
  {"id": "top", "name": "Top", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
    {"id": "pause", "name": "Pause", "components": [
      {"type": "RectTransform", "anchoredPosition": [400, 0], "size": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 9}]}]},
    {"id": "glass", "name": "Glass", "components": [
      {"type": "RectTransform", "size": [2000, 2000]}, {"type": "Image", "raycastTarget": false}]}]},
  {"id": "hud", "name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"id": "back", "name": "Back", "components": [
      {"type": "RectTransform", "size": [300, 300]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 1}]}]},
    {"id": "front", "name": "Front", "components": [
      {"type": "RectTransform", "size": [100, 100]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 2}]}],
     "children": [{"id": "caption", "name": "Caption", "components": [
       {"type": "RectTransform", "size": [50, 20]}, {"type": "Text", "text": "Go"}]}]},
    {"id": "knob", "name": "Knob", "components": [
      {"type": "RectTransform", "anchoredPosition": [-400, 0], "size": [100, 100]}, {"type": "Image"},
      {"type": "PointerEvents",
       "onPointerDown": [{"target": "counter", "component": "Counter", "op": "Down"}],
       "onPointerUp": [{"target": "counter", "component": "Counter", "op": "Up"}]}]}]}]})json";

// Screen points for a 1280x720 view. An anchored x of 400 or -400 from the centre at 640 gives
// 1040 for Pause and 240 for the knob. Back covers y from 210 to 510 and Front from 310 to 410, so
// y = 480 hits Back with Front out of the way.
constexpr glm::vec2 kCenter{640, 360}, kPause{1040, 360}, kKnob{240, 360}, kBackOnly{640, 480};

TEST_F(UiTest, HitTestPicksTheTopmostRaycastTarget) {
    tw.Load(kPointerScene);
    glm::vec2 screen{1280, 720};
    // Later siblings and children are on top; a non-raycast image blocks nothing.
    EXPECT_EQ(ui.HitTest(kCenter, screen), tw.Obj("Hud/Front/Caption").GetComponent<Text>());
    EXPECT_EQ(ui.HitTest(kBackOnly, screen), tw.Obj("Hud/Back").GetComponent<Image>());
    EXPECT_EQ(ui.HitTest(kPause, screen), tw.Obj("Top/Pause").GetComponent<Image>());
    // Glass covers this corner, as it is 2000 units wide and high, but it is not a raycast target,
    // so the result is null.
    EXPECT_EQ(ui.HitTest({5, 5}, screen), nullptr);

    // Deactivating Front takes its caption out of the hit test too, which uncovers Back at the
    // same point.
    tw.Obj("Hud/Front").SetActive(false);
    EXPECT_EQ(ui.HitTest(kCenter, screen), tw.Obj("Hud/Back").GetComponent<Image>());
    // Glass is still drawn over the centre after this, so the null result shows again that it does
    // not count as a hit.
    tw.Get<Canvas>("Hud").SetEnabled(false);
    EXPECT_EQ(ui.HitTest(kCenter, screen), nullptr);

    // Draw order: the sortOrder 1 canvas last, parents before their children.
    tw.Get<Canvas>("Hud").SetEnabled(true);
    tw.Obj("Hud/Front").SetActive(true);
    std::vector<std::string> order;
    // Collect returns the graphics from bottom to top, the reverse of hit-test priority. Glass is
    // listed because a graphic that takes no pointer is still drawn.
    for (auto& item : ui.Collect(screen)) order.push_back(item.graphic->object().name());
    EXPECT_EQ(order,
              (std::vector<std::string>{"Back", "Front", "Caption", "Knob", "Pause", "Glass"}));
}

// A click needs the press and the release to land on the same button. The four pairs are a press
// through a child graphic, a plain press, a release that slid off to another button, and a press
// on nothing released over a button. The first two add an entry.
TEST_F(UiTest, ReleaseOverThePressedButtonClicksIt) {
    tw.Load(kPointerScene);
    ui.PointerDown(kCenter);  // on the caption: the click goes to its button
    ui.PointerUp(kCenter);
    ui.PointerDown(kPause);
    ui.PointerUp(kPause);
    ui.PointerDown(kCenter);  // pressed on Front, released over Back: no click
    ui.PointerUp(kBackOnly);
    ui.PointerDown({5, 5});  // on nothing
    ui.PointerUp(kCenter);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2", "Add 9"}));
}

// The release is delivered to the object that took the press, even with the pointer at (5, 5), far
// from the knob. Without that, a held control would stay pressed after the pointer slid off it.
// Scene bindings and code listeners both hear the press.
TEST_F(UiTest, PointerUpGoesToThePressedObjectWherever) {
    tw.Load(kPointerScene);
    auto& knob = tw.Get<PointerEvents>("Hud/Knob");
    int downs = 0;
    knob.AddDownListener([&] { downs++; });
    ui.PointerDown(kKnob);
    EXPECT_TRUE(knob.pressed());
    ui.PointerUp({5, 5});
    EXPECT_FALSE(knob.pressed());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Down", "Up"}));
    EXPECT_EQ(downs, 1);
}

// A tap is decided like a mouse click at the button's centre: what covers the
// button takes it, and the reason names what is in the way.
TEST_F(UiTest, TapClicksOnlyWhatAClickAtTheCentreWouldReach) {
    tw.Load(kPointerScene);
    struct Case {
        const char* path;
        const char* blocked;  // "" when it clicks
    };
    // Front and Back share the centre (640, 360). Front clicks although its caption lies over it,
    // because a hit on a child graphic goes to the button above it. Back is refused because the
    // topmost hit there, that same caption, belongs to another button. The knob takes pointer
    // events but has no Button to click.
    const Case cases[] = {
        {"Hud/Front", ""},
        {"Top/Pause", ""},
        {"Hud/Back", "covered by Hud/Front/Caption at its centre (640, 360)"},
        {"Hud/Knob", "no Button on it"},
    };
    for (const Case& c : cases) EXPECT_EQ(ui.Tap(tw.Obj(c.path)), c.blocked) << c.path;
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2", "Add 9"}));

    // Tap reports why it could not click as text, and the reason can lie on the button itself, on
    // a parent canvas or on whatever covers it.
    tw.Get<Button>("Hud/Front").interactable = false;
    EXPECT_EQ(ui.Tap(tw.Obj("Hud/Front")), "it not interactable");
    tw.Get<Canvas>("Hud").SetEnabled(false);
    EXPECT_EQ(ui.Tap(tw.Obj("Hud/Back")), "its Canvas on Hud disabled");
    tw.Get<Canvas>("Hud").SetEnabled(true);
    // Glass is a later sibling of Pause on the same canvas and so lies above it. Turning on
    // raycastTarget is enough to make it block.
    tw.Get<Image>("Top/Glass").raycastTarget = true;  // a glass pane over everything
    EXPECT_EQ(ui.Tap(tw.Obj("Top/Pause")), "covered by Top/Glass at its centre (1040, 360)");
    // Front is still not interactable from the earlier step and Glass still covers the centre, so
    // this also fixes the precedence: being inactive is reported ahead of both.
    tw.Obj("Hud/Front").SetActive(false);
    EXPECT_EQ(ui.Tap(tw.Obj("Hud/Front")), "it inactive");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2", "Add 9"}));
}

// Escape taps the topmost reachable cancel button: a pop-up's close over the
// screen's pause, the pause once the pop-up is gone, nothing when none is reachable.
TEST_F(UiTest, EscapeTapsTheTopmostReachableCancelButton) {
    // PopUp is a later sibling with a 2000x2000 raycast image, so it covers Pause and Play while
    // it is active. Play has no "cancel" flag and sits at the same place as Close; its "Add 5"
    // must not appear at any point.
    tw.Load(R"json({"objects": [
  {"id": "counter", "components": [{"type": "Counter"}]},
  {"id": "hud", "name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Pause", "components": [
      {"type": "RectTransform", "anchoredPosition": [400, 200], "size": [80, 80]}, {"type": "Image"},
      {"type": "Button", "cancel": true, "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 1}]}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "size": [80, 80]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 5}]}]},
    {"name": "PopUp", "components": [{"type": "RectTransform", "size": [2000, 2000]}, {"type": "Image"}], "children": [
      {"name": "Close", "components": [
        {"type": "RectTransform", "size": [80, 80]},
        {"type": "Button", "cancel": true, "onClick": [{"target": "counter", "component": "Counter", "op": "Add", "arg": 2}]}],
       "children": [{"name": "Icon", "components": [{"type": "RectTransform", "size": [80, 80]}, {"type": "Image"}]}]}]}]}]})json");
    // One full key press: down for a step, then up for a step. The release makes the next call a
    // fresh press instead of a key still held.
    auto escape = [&] {
        tw.world.System<Input>().SetKey("escape", true);
        tw.Step();
        tw.world.System<Input>().SetKey("escape", false);
        tw.Step();
    };
    escape();  // the pop-up's close (its graphic is a child), not the pause under the pop-up
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2"}));
    tw.Obj("Hud/PopUp").SetActive(false);
    escape();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2", "Add 1"}));
    // With the pop-up gone, Pause is the one cancel button left in view, and this makes it
    // unclickable. Escape must then do nothing rather than fall back to Play.
    tw.Get<Button>("Hud/Pause").interactable = false;
    escape();  // no cancel button to reach: nothing, and never the plain one
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Add 2", "Add 1"}));
}

TEST_F(UiTest, DraggingASliderSetsItsValue) {
    tw.Load(
        R"json({"objects": [{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [
      {"id": "s", "name": "S", "components": [{"type": "RectTransform", "size": [200, 20]},
        {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 4}]}]}]})json");
    auto& s = tw.Get<Slider>("C/S");
    // The slider is 200 wide around x = 640, so it runs from 540 to 740. The press at 590 is 50 /
    // 200 = 0.25 of the way, and 0.25 of the range 0 to 4 gives 1.
    ui.PointerDown({590, 360});  // a quarter along
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    ui.PointerMove({2000, 360});  // past the end
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    ui.PointerUp({2000, 360});
    // 540 is the left end and would set the value to 0 if the drag were still on, so a value that
    // stays at 4 proves the release ended it.
    ui.PointerMove({540, 360});  // released: no longer dragged
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
}

TEST_F(UiTest, HighlightPulsesOnlyWhileEnabled) {
    tw.Load(R"json({"objects": [{"id": "b", "name": "B",
        "components": [{"type": "UiHighlight", "enabled": false, "speed": 1}]}]})json");
    auto& h = tw.Get<UiHighlight>("B");
    // Time passes while the effect is disabled, so that a pulse counted from the start of the
    // world would already be under way when it is enabled.
    tw.StepSeconds(0.25);
    EXPECT_EQ(h.intensity(), 0.0f);
    h.SetEnabled(true);
    // Read straight after enabling, with no step between: the pulse has to start from zero at that
    // moment. At speed 1 a whole pulse takes a second, so half a second later it is at its peak.
    EXPECT_NEAR(h.intensity(), 0.0f, 1e-5);
    tw.StepSeconds(0.5);
    EXPECT_NEAR(h.intensity(), 1.0f, 1e-3);  // the peak, half a pulse after enabling
}

// ---- Immediate-mode GUI ----

TEST_F(UiTest, RecordingGuiShowsEachFrameAndPressesTheNextOne) {
    RecordingGui gui(tw.world.time());
    // The world is handed a pointer to a local here. The fixture's world outlives this test body,
    // which is why the pointer is taken back at the end.
    tw.world.SetGui(&gui);
    tw.Load(R"json({"objects": [{"id": "m", "name": "M", "components": [{"type": "Menu"}]}]})json");
    auto& menu = tw.Get<Menu>("M");
    tw.Step();
    EXPECT_EQ(gui.Lines(), (std::vector<std::string>{"box Game Over", "button Retry"}));
    // On a 1280x720 screen, Menu's arithmetic gives x = 640 - 80 = 560 and y = 360 - 80 = 280.
    EXPECT_EQ(gui.Find(GuiItem::Kind::Button, "Retry")->rect, (Rect{560, 280, 160, 40}));

    // This just queues the press. The button learns of it when the menu is drawn again, so retries
    // stays at 0 until the next step.
    gui.PressNext("Retry");
    EXPECT_EQ(menu.retries, 0);
    tw.Step();
    EXPECT_EQ(menu.retries, 1);
    EXPECT_TRUE(gui.Find(GuiItem::Kind::Button, "Retry")->pressed);
    tw.Step();
    EXPECT_EQ(menu.retries, 1);  // once

    menu.menu = false;
    tw.Step();
    EXPECT_TRUE(gui.items().empty());  // this frame drew nothing
    // No button with this label is drawn in the coming frame, so the press is recorded as missed
    // and dropped. Were it kept, the menu's return below would raise retries to 2.
    gui.PressNext("Retry");
    tw.Step();
    EXPECT_EQ(gui.missedPresses(), (std::vector<std::string>{"Retry"}));
    menu.menu = true;
    tw.Step();
    EXPECT_EQ(menu.retries, 1);  // a missed press does not wait for the button
    // Detaches the recorder before it goes out of scope, so the world is not left with a dangling
    // pointer while it is torn down.
    tw.world.SetGui(nullptr);
}

}  // namespace
}  // namespace dog::test
