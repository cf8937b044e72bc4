// `drag PATH to FRACTION`: a finger along a slider, refused where a player's
// finger would not reach it.
#include <gtest/gtest.h>

#include <string>

#include "app/AppTestSupport.h"

namespace dog::test {
namespace {

// Speed runs from 2 to 6 and starts at 3, so a drag to either end has to change it. Cover comes
// after Under in the child list, shares its position and is larger (500x200 over 400x40), so it
// takes the press even at half alpha. Speed lies off to the left, clear of it.
constexpr const char* kSliders = R"json({
  "objects": [
    { "id": "canvas", "name": "Canvas", "components": [ {"type": "Canvas"} ], "children": [
      { "id": "speed", "name": "Speed", "components": [ {"type": "RectTransform", "anchoredPosition": [-300, 0], "size": [400, 40]},
          {"type": "Image"}, {"type": "Slider", "minValue": 2, "maxValue": 6, "value": 3} ] },
      { "id": "hidden", "name": "Hidden", "active": false, "components": [ {"type": "RectTransform"}, {"type": "Image"}, {"type": "Slider"} ] },
      { "id": "under", "name": "Under", "components": [ {"type": "RectTransform", "anchoredPosition": [300, 0], "size": [400, 40]},
          {"type": "Image"}, {"type": "Slider"} ] },
      { "id": "cover", "name": "Cover", "components": [ {"type": "RectTransform", "anchoredPosition": [300, 0], "size": [500, 200]},
          {"type": "Image", "color": [0, 0, 0, 0.5]} ] }
    ] },
    { "id": "shut", "name": "Shut", "components": [ {"type": "Canvas", "enabled": false} ], "children": [
      { "id": "behind", "name": "Behind", "components": [ {"type": "RectTransform"}, {"type": "Image"}, {"type": "Slider"} ] }
    ] }
  ]
})json";

class DragVerbTest : public ScriptFixture {
  protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The scene has to be in the folder before a script can say `start Sliders`.
        dir.Write("Sliders.scene.json", kSliders);
    }
};

TEST_F(DragVerbTest, SlidesToEitherEndAndOnlyWhereAFingerReaches) {
    // A fraction maps onto the slider's own range: 0.25 gives 2 + 0.25 * (6 - 2) = 3. The last
    // line checks that the refused drag left Under at 0.
    ScriptResult r =
        Run("start Sliders\n"
            "drag Canvas/Speed to 0\n"
            "expect field Canvas/Speed:Slider.value == 2\n"
            "drag Canvas/Speed to 1\n"
            "expect field Canvas/Speed:Slider.value == 6\n"
            "drag Canvas/Speed to 0.25\n"
            "expect field Canvas/Speed:Slider.value == 3\n"
            "drag Canvas/Hidden to 1\n"
            "drag Canvas/Under to 1\n"
            "drag Shut/Behind to 1\n"
            "drag Canvas to 1\n"
            "expect field Canvas/Under:Slider.value == 0\n");
    EXPECT_EQ(r.code, 1);
    // The whole output is compared, so passing lines must print nothing. A refused drag counts as
    // a failure but does not stop the run: three drags and four expects pass, four drags fail, and
    // `start` is not counted.
    EXPECT_EQ(r.out,
              "t.play:8: expected a slider at Canvas/Hidden dragged to 1, found it inactive\n"
              "t.play:9: expected a slider at Canvas/Under dragged to 1, found covered by "
              "Canvas/Cover\n"
              "t.play:10: expected a slider at Shut/Behind dragged to 1, found nothing taking the "
              "press (its canvas off or no graphic)\n"
              "t.play:11: expected a slider at Canvas dragged to 1, found no Slider on it\n"
              "7 passed, 4 failed\n");
}

TEST_F(DragVerbTest, AFractionOutsideTheTrackIsABadLine) {
    for (const char* bad : {"drag Canvas/Speed to 1.5", "drag Canvas/Speed to -0.1",
                            "drag Canvas/Speed 0.5", "drag Canvas/Speed to"}) {
        // The bad line is the second one, after `start`. Code 2 means the script itself was
        // rejected, unlike the 1 that a failed expectation gives.
        ScriptResult r = Run(std::string("start Sliders\n") + bad + "\n");
        EXPECT_EQ(r.code, 2) << bad;
        EXPECT_EQ(r.err.rfind("t.play:2: ", 0), 0u) << r.err;
    }
}

}  // namespace
}  // namespace dog::test
