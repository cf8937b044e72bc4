// The Ferris-wheel ride: seats taken after the fade, the slider copied to the
// wheel's "Speed" while the ride's time runs down, success once at the end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "activities/FariesEvent.h"
#include "activities/FarisWheel.h"
#include "front_end/GameData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// Builds the scene as JSON whose component fields refer to other objects by name. Wheel1 and Mate1
// start active, Wheel2 and Mate2 inactive, so that seating the riders shows up as a swap. The
// canvas starts disabled and the slider panel, fade and congratulations hidden, which lets the
// tests see each one being switched on.
json Scene(float rideTime = 20) {
    json hud = Obj("HUD", {}, {{{"type", "GUIManager"}, {"Congratulationpanel", Ref_("Congrats")}}},
                   true, {Obj("Congrats", {}, {}, false)});
    // The clamping cases depend on this 0 to 2 range, and the "--" text marks a label the ride has
    // not written yet.
    json panel = Obj("SliderPanel", {}, {}, false,
                     {Obj("Speed", {}, {{{"type", "Slider"}, {"minValue", 0}, {"maxValue", 2}}}),
                      Obj("Timer", {}, {{{"type", "Text"}, {"text", "--"}}})});
    json ui = Obj("RideUI", {}, {{{"type", "Canvas"}, {"enabled", false}}}, true,
                  {panel, Obj("Fade", {}, {}, false)});
    json wheel = Obj("Wheel", {},
                     {{{"type", "FarisWheel"},
                       {"ControlsCanvas", Ref_("RideUI", "Canvas")},
                       {"sliderpanel", Ref_("SliderPanel")},
                       {"slider", Ref_("Speed", "Slider")},
                       {"anim", Ref_("Wheel2", "Animator")},
                       {"mate1", Ref_("Mate1")},
                       {"mate2", Ref_("Mate2")},
                       {"fadepanel", Ref_("Fade")},
                       {"wheel1", Ref_("Wheel1")},
                       {"wheel2", Ref_("Wheel2")},
                       {"timer", Ref_("Timer", "Text")},
                       {"time", rideTime}}});
    json turning =
        Obj("Wheel2", {},
            {{{"type", "Animator"}, {"states", {{{"name", "Turn"}, {"loop", true}}}}}}, false);
    return {{"objects",
             {hud, ui, wheel, Obj("Wheel1"), turning, Obj("Mate1"), Obj("Mate2", {}, {}, false),
              Obj("Relay", {}, {{{"type", "FariesEvent"}}})}}};
}

// Gives each test a fresh world, with accessors that look components up by path at every call, so
// no reference has to be held across a load.
class FerrisWheel : public ::testing::Test {
  protected:
    TestWorld tw;
    void Load(float rideTime = 20) {
        tw.Load(Scene(rideTime).dump());
        // Gives the components one frame before a test calls into them.
        tw.Step();
    }
    FarisWheel& wheel() { return tw.Get<FarisWheel>("Wheel"); }
    Slider& slider() { return tw.Get<Slider>("RideUI/SliderPanel/Speed"); }
    float Speed() { return tw.Get<Animator>("Wheel2").GetFloat("Speed"); }
    std::string Label() { return tw.Get<Text>("RideUI/SliderPanel/Timer").text; }
    bool Active(const char* path) { return tw.Obj(path).activeInHierarchy(); }
    // The tests take this total as the sign of success: 0 until the ride ends, 200 afterwards.
    int Coins() { return tw.store.GetInt(keys::TotalScore); }
    // The fade, then the relay's event seats the riders; one frame more starts the clock.
    void Board() {
        wheel().fadetrue();
        tw.Get<FariesEvent>("Relay").callfade();
        // Long enough for the seating, which the first test finds still pending at 0.15 s and done
        // at 0.2 s.
        tw.StepSeconds(0.2);
    }
};

TEST_F(FerrisWheel, SeatsAfterTheFadeAndSucceedsOnceWhenTheTimeIsUp) {
    Load();
    EXPECT_EQ(FarisWheel::instance.get(), &wheel());
    wheel().fadetrue();
    EXPECT_TRUE(tw.Get<Canvas>("RideUI").enabled());
    EXPECT_TRUE(Active("RideUI/Fade"));
    wheel().fade();
    // This step and the 0.05 s one below bracket the seating: the first stops just short of it,
    // the second goes past it.
    tw.StepSeconds(0.15);
    EXPECT_FALSE(wheel().allowtimer());
    EXPECT_TRUE(Active("Wheel1"));
    tw.StepSeconds(0.05);
    EXPECT_TRUE(wheel().allowtimer());
    EXPECT_FALSE(Active("Wheel1"));
    EXPECT_TRUE(Active("Wheel2"));
    EXPECT_TRUE(Active("RideUI/SliderPanel"));
    EXPECT_FALSE(Active("Mate1"));
    EXPECT_TRUE(Active("Mate2"));

    // The clock writes its first label on the frame after the seating.
    tw.Step();
    EXPECT_EQ(Label(), "20");
    // Leaves about 0.6 s of the 20; a label of "1" shows that the remaining time is not truncated.
    tw.StepSeconds(19.4);
    EXPECT_EQ(Label(), "1");
    EXPECT_EQ(Coins(), 0);
    int frames = 0;
    // Stepping singly finds the frame of the payout; the cap of 120 ends the loop if the coins
    // never come.
    while (Coins() == 0 && frames < 120) {
        tw.Step();
        ++frames;
    }
    // The 19.4 s already stepped and these 0.6 s make up the 20 s ride; the tolerance allows for
    // time advancing in whole frames.
    EXPECT_NEAR(frames * TestWorld::kFrame, 0.6, 0.04) << "20 s of ride after the seats";
    EXPECT_EQ(Label(), "0");
    EXPECT_TRUE(Active("HUD/Congrats"));
    EXPECT_FALSE(wheel().allowtimer());
    // Extra time in which a repeated payout would raise the total above 200.
    tw.StepSeconds(10);
    EXPECT_EQ(Coins(), 200) << "the ride ends the level once";
    EXPECT_EQ(Label(), "0") << "the label keeps its last text";
}

TEST_F(FerrisWheel, TheSliderSetsSpeedOnlyDuringTheRideAndStaysInItsRange) {
    Load();
    // Set before boarding and not touched again until the cases below, so the later speed of 1.5
    // shows that the ride reads the slider's current value and does not wait for a change.
    slider().SetValue(1.5f);
    tw.Step();
    EXPECT_EQ(Speed(), 0) << "before the ride the slider does nothing";
    Board();
    tw.Step();
    EXPECT_FLOAT_EQ(Speed(), 1.5f);

    struct Case {
        float set, speed;
    };
    // Covers both ends, a value beyond each and one inside: 5 becomes 2, -1 becomes 0, and 0.7
    // passes unchanged.
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{5, 2}, Case{-1, 0}, Case{0.7f, 0.7f}}) {
        SCOPED_TRACE(c.set);
        slider().SetValue(c.set);
        tw.Step();
        EXPECT_FLOAT_EQ(Speed(), c.speed) << "the next frame, clamped to the slider's ends";
    }
}

TEST_F(FerrisWheel, PauseHoldsTheClockAndASecondSeatingDoesNotResetIt) {
    Load();
    Board();
    tw.StepSeconds(5);
    std::string label = Label();
    EXPECT_EQ(label, "15");
    // The 30 s stepped at scale 0 exceed the whole ride, so a clock that ignored the scale would
    // run out and pay the coins.
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(30);
    EXPECT_EQ(Label(), label);
    EXPECT_EQ(Coins(), 0);
    tw.world.time().SetTimeScale(1);
    tw.Get<FariesEvent>("Relay").callfade();  // runs EnableMate again
    // With the 5 s before the pause this makes 19.5 s, just short of the end; the 0.6 s below
    // brings it to 20.1. Had the second seating restarted the clock, about 5 s would remain then
    // and the coins would still be 0.
    tw.StepSeconds(14.5);
    EXPECT_EQ(Coins(), 0);
    tw.StepSeconds(0.6);
    EXPECT_EQ(Coins(), 200);
}

// Loads a scene of its own holding only the relay, since the fixture's scene always contains a
// wheel. Two calls must leave a single message in the console.
TEST(FerrisWheelRelay, WithoutAWheelTheEventSaysSoOnce) {
    TestWorld tw;
    tw.Load(json{{"objects", {Obj("Relay", {}, {{{"type", "FariesEvent"}}})}}}.dump());
    tw.Step();
    auto& relay = tw.Get<FariesEvent>("Relay");
    relay.callfade();
    relay.callfade();
    EXPECT_EQ(tw.console.Count("no Ferris wheel in the scene"), 1);
}

}  // namespace
}  // namespace dog
