// The swing of the swings level and the rotating ride: three pushes with the
// fades, the gifts the mate opens on the way, and the success they end in.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "activities/GenericRotate.h"
#include "activities/GenericTargetMovement.h"
#include "activities/ManageSwings.h"
#include "activities/Octaswing.h"
#include "app/Registration.h"
#include "front_end/GameData.h"
#include "platform/engine/Audio.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiSystem.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// Stands in for the cutscene dog: records what the swing asks of it.
struct DogCopyProbe : Component {
    // Plain counters, so the tests can tell one call from repeated ones: the full ride expects one
    // move and one action for each push that leads to a fade.
    int moved = 0, actions = 0;
    Ref<SceneObject> movedTo;
    void UpdateDogPos(SceneObject* pos) {
        ++moved;
        movedTo = pos;
    }
    void PlayDogAnimation() { ++actions; }
    // The two methods are published as named ops, so the probe can be called by name without its
    // caller knowing this type.
    static void Describe(TypeBuilder<DogCopyProbe>& t) {
        t.Op("UpdateDogPos", &DogCopyProbe::UpdateDogPos)
            .Op("PlayDogAnimation", &DogCopyProbe::PlayDogAnimation);
    }
};

// Adds the probe to the normal registrations under the same name SwingScene() uses as a component
// type, so it has to run before the scene is loaded.
void RegisterWithProbe(TypeRegistry& r) {
    RegisterAll(r);
    r.Register<DogCopyProbe>("DogCopyProbe");
}

// Both anchors sit at the parent's centre, so the size is the element's own width and height and
// does not stretch with the parent.
json Rect(glm::vec2 size) {
    return {{"type", "RectTransform"},
            {"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"size", {size.x, size.y}}};
}

// The HUD's success outcome, as far as the rides see it: the first panel and the coins.
json Hud() {
    return Obj("HUD", {}, {{{"type", "GUIManager"}, {"Congratulationpanel", Ref_("Congrats")}}},
               true, {Obj("Congrats", {}, {}, false)});
}

// A gift on the swing path at `pos`: its opening animation shows the coins at 0.5 s.
json Gift(int i, glm::vec3 pos) {
    // The name prefixes the coins child too, which keeps ids unique among the three gifts and
    // gives paths such as Gift0/Gift0Coins.
    std::string G = "Gift" + std::to_string(i);
    // The animator starts disabled, so showing the gift does not open it. The clip has to be
    // started by the mate's arrival, and PlayEffect follows 0.5 s after that.
    json open = {{"type", "Animator"},
                 {"enabled", false},
                 {"states",
                  {{{"name", "Open"},
                    {"length", 1.0},
                    {"events", {{{"time", 0.5}, {"op", "PlayEffect"}}}}}}}};
    return Obj(G, pos,
               {BoxTrigger({1, 2, 1}), {{"type", "SwingGift"}, {"Coins", Ref_(G + "Coins")}}, open},
               false, {Obj(G + "Coins", {}, {}, false)});
}

// The swing: its canvas (fade and push button), the mate on a path from z 0 to
// z 8 at 4 m/s with a gift at z 4 for each push, the dog copy, the music.
json SwingScene() {
    // The event sits on the last instant of the 1 s clip. It goes through the EventCall component
    // beside it to ManageSwings, so the end of the fade is what lets the swing go on.
    json fadeAnim = {{"type", "Animator"},
                     {"states",
                      {{{"name", "FadeOut"},
                        {"length", 1.0},
                        {"events", {{{"time", 1.0}, {"op", "EventCallForMate"}}}}}}}};
    json fade = Obj("Fade", {},
                    {Rect({1280, 720}),
                     {{"type", "Image"}},
                     fadeAnim,
                     {{"type", "EventCall"}, {"swing", Ref_("Swing", "ManageSwings")}}},
                    false);
    // The click is wired to OnSwingBtnClick as scene data, so Tap() takes the same route as a
    // player's finger instead of calling the method directly.
    json push =
        Obj("Push", {},
            {Rect({200, 80}),
             {{"type", "Image"}},
             {{"type", "Button"},
              {"onClick",
               {{{"target", "Swing"}, {"component", "ManageSwings"}, {"op", "OnSwingBtnClick"}}}}}},
            false);
    // The object is active and just its Canvas component is off, which is the state EnableCanvas()
    // has to change.
    json ui = Obj("SwingUI", {}, {{{"type", "Canvas"}, {"enabled", false}}}, true, {push, fade});
    // The body is kinematic and without gravity, so GenericTargetMovement alone carries it, while
    // its collider can still set off the gifts' triggers. The mover starts disabled because being
    // enabled is what counts as riding.
    json mate = Obj("Mate", {0, 0, 0},
                    {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                     {{"type", "SphereCollider"}, {"radius", 0.3}},
                     {{"type", "GenericTargetMovement"},
                      {"enabled", false},
                      {"moveSpeed", 4},
                      {"targets", {Ref_("W0"), Ref_("W1")}}}},
                    false);
    mate["tag"] = "Mate";
    // The gift list is in push order: push 1 uses Gift0, push 3 uses Gift2. SwingCanvas and
    // Bgmusic name a component on their object, the other references name the object itself.
    json swing = Obj("Swing", {},
                     {{{"type", "ManageSwings"},
                       {"SwingCanvas", Ref_("SwingUI", "Canvas")},
                       {"fade", Ref_("Fade")},
                       {"SwingBtns", Ref_("Push")},
                       {"mate", Ref_("Mate")},
                       {"mate0", Ref_("Mate0")},
                       {"cutdog", Ref_("CutDog")},
                       {"newDogPos", Ref_("DogSpot")},
                       {"MatePos", Ref_("Seat")},
                       {"gift", {Ref_("Gift0"), Ref_("Gift1"), Ref_("Gift2")}},
                       {"Bgmusic", Ref_("Music", "AudioSource")}}});
    // The seat lies 1 m behind the mate's starting point, so the position check after a fade can
    // tell a reseated mate from one that never moved.
    json seat = Obj("Seat", {0, 0, -1});
    seat["rotation"] = Vec({0, 90, 0});
    // The three gifts share one spot at z 4. This works because they start inactive and are shown
    // one at a time, the opened one being gone before the next appears.
    return {{"objects",
             {Hud(), ui, swing, mate, Obj("Mate0", {0, 0, -3}),
              Obj("CutDog", {5, 0, 5}, {{{"type", "DogCopyProbe"}}}), Obj("DogSpot", {2, 0, -2}),
              seat, Obj("W0", {0, 0, 1}), Obj("W1", {0, 0, 8}), Gift(0, {0, 0, 4}),
              Gift(1, {0, 0, 4}), Gift(2, {0, 0, 4}),
              Obj("Music", {},
                  {{{"type", "AudioSource"}, {"clip", "swing_music"}, {"playOnAwake", false}}})}}};
}

class Swings : public ::testing::Test {
  protected:
    TestWorld tw{RegisterWithProbe};
    // One frame is stepped after loading, so that the scene's components have started before a
    // test touches them.
    void Load(const json& scene) {
        tw.Load(scene.dump());
        tw.Step();
    }
    ManageSwings& swing() { return tw.Get<ManageSwings>("Swing"); }
    // Takes the parents into account: an active child of an inactive object counts as inactive.
    bool Active(const char* path) { return tw.Obj(path).activeInHierarchy(); }
    // Looks the path up without requiring a result, so it can also be asked about a gift that has
    // been destroyed.
    bool Exists(const char* path) { return tw.world.FindByPath(path) != nullptr; }
    bool Riding() { return tw.Get<GenericTargetMovement>("Mate").enabled(); }
    int Coins() { return tw.store.GetInt(keys::TotalScore); }
    // Returns an empty string when the tap landed, otherwise some text, which is why the tests
    // compare it with "".
    std::string Tap(const char* path) { return tw.world.System<UiSystem>().Tap(tw.Obj(path)); }
    // The activity starts; 1 s of fade later the first push can be made.
    void Begin() {
        swing().EnableCanvas();
        tw.StepSeconds(1.05);
    }
};

TEST_F(Swings, ThreePushesWithFadesAndGiftsEndInSuccess) {
    Load(SwingScene());
    swing().EnableCanvas();
    EXPECT_TRUE(tw.Get<Canvas>("SwingUI").enabled());
    EXPECT_TRUE(Active("SwingUI/Fade"));
    EXPECT_TRUE(tw.Get<AudioSource>("Music").isPlaying());
    EXPECT_FALSE(Active("Gift0")) << "shown 0.5 s into the fade";
    // The checks stand 0.05 s past each due time: 0.55 s for the gift shown at 0.5 s, then 1.05 s
    // in all for the fade that ends at 1 s.
    tw.StepSeconds(0.55);
    EXPECT_TRUE(Active("Gift0"));
    EXPECT_FALSE(Active("Gift1"));
    EXPECT_EQ(tw.Obj("Mate").transform().position(), glm::vec3(0, 0, 0))
        << "before the first push the mate starts where the scene put it";
    EXPECT_NE(Tap("SwingUI/Push"), "") << "no push during the fade";
    tw.StepSeconds(0.5);  // the fade's animation ends at 1 s
    EXPECT_EQ(tw.console.Count("FadeComplete"), 1);
    EXPECT_FALSE(Active("SwingUI/Fade"));
    EXPECT_TRUE(Active("SwingUI/Push"));
    EXPECT_TRUE(Active("Mate"));
    EXPECT_FALSE(Active("Mate0"));

    for (int push = 1; push <= 3; ++push) {
        SCOPED_TRACE("push " + std::to_string(push));
        ASSERT_EQ(Tap("SwingUI/Push"), "");
        EXPECT_EQ(swing().count(), push);
        EXPECT_TRUE(Riding());
        EXPECT_TRUE(Active("SwingUI/Push")) << "a push leaves the button up";
        // On the first ride the mate covers 4 m at 4 m/s in about 1 s, and the coins show 0.5 s
        // into the gift's opening, so 1.7 s is late enough. Later rides start 1 m further back and
        // have less to spare.
        tw.StepSeconds(1.7);  // the mate opens its gift at z 4 about 1 s in
        std::string gift = "Gift" + std::to_string(push - 1);
        EXPECT_TRUE(Active((gift + "/" + gift + "Coins").c_str()));
        EXPECT_EQ(Coins(), 0) << "the gift's coins are only a show";
        // The third push leads to the success instead of another fade, so the checks below do not
        // apply to it.
        if (push == 3) break;
        // 1.7 + 1.9 = 3.6 s after the push, so the fade has been running for 0.1 s. The two
        // half-second steps below then reach 0.6 s, past the next gift's appearance, and 1.1 s,
        // past the end of the fade.
        tw.StepSeconds(1.9);  // 3.5 s after the push: the next fade
        EXPECT_FALSE(Riding());
        EXPECT_EQ(tw.Get<DogCopyProbe>("CutDog").actions, push) << "the dog's action 2 s in";
        EXPECT_FALSE(Active("SwingUI/Push"));
        EXPECT_TRUE(Active("SwingUI/Fade"));
        EXPECT_FALSE(Exists(gift.c_str())) << "opened gifts go 1.5 s after their coins";
        tw.StepSeconds(0.5);
        std::string next = "Gift" + std::to_string(push);
        EXPECT_TRUE(Active(next.c_str()));
        EXPECT_FALSE(Active("Mate")) << "the mate waits in its seat, hidden";
        EXPECT_NEAR(glm::length(tw.Obj("Mate").transform().position() - glm::vec3(0, 0, -1)), 0,
                    1e-5f);
        tw.StepSeconds(0.5);
        EXPECT_TRUE(Active("SwingUI/Push"));
        EXPECT_TRUE(Active("Mate"));
    }
    tw.StepSeconds(2.2);  // 3.9 s after the third push
    EXPECT_FALSE(Active("HUD/Congrats"));
    // 1.7 + 2.2 + 0.15 = 4.05 s after the third push. Together with the check at 3.9 s this pins
    // the success to 4 s.
    tw.StepSeconds(0.15);
    EXPECT_TRUE(Active("HUD/Congrats"));
    EXPECT_EQ(Coins(), 200);
    EXPECT_FALSE(tw.Get<AudioSource>("Music").isPlaying());
    // Long enough for a second success to show itself, which would raise the coins above 200.
    tw.StepSeconds(5);
    EXPECT_EQ(Coins(), 200) << "one success";
    auto& dog = tw.Get<DogCopyProbe>("CutDog");
    EXPECT_EQ(dog.moved, 1) << "the dog copy takes its place once, before the first push";
    EXPECT_EQ(dog.movedTo.get(), &tw.Obj("DogSpot"));
}

TEST_F(Swings, QuickTapsCountAndTheThirdEndsTheRideEarly) {
    Load(SwingScene());
    Begin();
    ASSERT_EQ(Tap("SwingUI/Push"), "");
    tw.StepSeconds(0.5);
    ASSERT_EQ(Tap("SwingUI/Push"), "") << "a second tap during the ride is a second push";
    tw.StepSeconds(0.5);
    ASSERT_EQ(Tap("SwingUI/Push"), "");
    EXPECT_EQ(swing().count(), 3);
    // The pushes come at 0, 0.5 and 1 s, so the success is due at 5 s and this step ends at 5.05
    // s. Timers left over from the first two pushes must neither delay it nor pay twice.
    tw.StepSeconds(4.05);
    EXPECT_EQ(Coins(), 200) << "4 s after the third push, whatever the second ride did";
    EXPECT_TRUE(Active("HUD/Congrats"));
}

TEST_F(Swings, PauseHoldsTheRideAndLeavingItEndsEverything) {
    Load(SwingScene());
    Begin();
    ASSERT_EQ(Tap("SwingUI/Push"), "");
    tw.StepSeconds(0.25);
    glm::vec3 at = tw.Obj("Mate").transform().position();
    // With the time scale at 0 the stepped 10 s add no game time, so both the mate's movement and
    // the wait for the next fade must stand still.
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(10);
    EXPECT_EQ(tw.Obj("Mate").transform().position(), at) << "paused mid-ride";
    EXPECT_FALSE(Active("SwingUI/Fade"));
    tw.world.time().SetTimeScale(1);
    // 0.25 s before the pause and 3.3 s after it make 3.55 s of game time, just past the 3.5 s at
    // which the fade begins.
    tw.StepSeconds(3.3);
    EXPECT_TRUE(Active("SwingUI/Fade")) << "3.5 s of game time after the push";

    // The activity switched off mid-fade (the level left): nothing more happens.
    tw.StepSeconds(1.1);
    ASSERT_EQ(Tap("SwingUI/Push"), "");
    ASSERT_EQ(Tap("SwingUI/Push"), "");
    EXPECT_EQ(swing().count(), 3);
    tw.Obj("Swing").SetActive(false);
    // The third push would bring its success after 4 s. Waiting 6 s with the coins still at 0
    // shows that deactivating the object cancelled it.
    tw.StepSeconds(6);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Active("HUD/Congrats"));
}

// ---- The rotating ride ----

json RideScene() {
    json ride = Obj("Ride", {}, {{{"type", "GenericRotate"}}});
    // This button has no click handler, so the test calls BTN_Swing() itself and the button serves
    // just to show when it is hidden or back.
    json push =
        Obj("RidePush", {}, {Rect({200, 80}), {{"type", "Image"}}, {{"type", "Button"}}}, false);
    json activity = Obj("Octa", {},
                        {{{"type", "Octaswing"},
                          {"OctaSwingEnvi", Ref_("Envi")},
                          {"OctaSwingCut", Ref_("Cut")},
                          {"mate", Ref_("CutMate")},
                          {"mate2", Ref_("Seated")},
                          {"SwingBtn", Ref_("RidePush")}}},
                        false);
    return {{"objects",
             {Hud(), ride, activity, Obj("Envi"), Obj("Cut", {}, {}, false), Obj("CutMate"),
              Obj("Seated", {}, {}, false), Obj("UI", {}, {{{"type", "Canvas"}}}, true, {push})}}};
}

TEST(RotatingRide, EachPushSetsItsTurnAndTheThirdEndsTheLevel) {
    TestWorld tw;
    tw.Load(RideScene().dump());
    tw.Step();
    // Activating the object is what starts the activity. The checks follow without a step between,
    // so the environment and the cutscene must be swapped during the activation itself.
    tw.Obj("Octa").SetActive(true);
    EXPECT_FALSE(tw.Obj("Envi").activeSelf());
    EXPECT_TRUE(tw.Obj("Cut").activeSelf());
    auto& octa = tw.Get<Octaswing>("Octa");
    // Called by hand here. It swaps the cutscene mate for the seated one and brings up the button
    // for the first push.
    octa.ChangeParent();
    EXPECT_FALSE(tw.Obj("CutMate").activeSelf());
    EXPECT_TRUE(tw.Obj("Seated").activeSelf());
    EXPECT_TRUE(tw.Obj("UI/RidePush").activeSelf());

    struct Push {
        float speed;         // degrees/s about the ride's own y axis afterwards
        double buttonAfter;  // s until the button is back; < 0: never
        bool success;        // 4 s later
    };
    // The second push reverses the turn, the third speeds it up and ends the level. The fourth
    // checks that a push after the end keeps the speed at 80 and pays nothing more.
    const Push pushes[] = {{60, 3, false}, {-60, 3, false}, {80, -1, true}, {80, -1, false}};
    auto& rotor = tw.Get<GenericRotate>("Ride");
    int push = 0;
    for (const Push& p : pushes) {
        SCOPED_TRACE("push " + std::to_string(++push));
        tw.Obj("UI/RidePush").SetActive(false);  // the scene hides the button on a tap
        octa.BTN_Swing();
        EXPECT_EQ(octa.count(), push);
        EXPECT_EQ(rotor.xRotationSpeed, 0);
        EXPECT_EQ(rotor.yRotationSpeed, p.speed);
        EXPECT_EQ(rotor.zRotationSpeed, 0);
        // The steps add up to 2.95, 3.05, 3.9 and 4.05 s after the push, which brackets the
        // button's return at 3 s and the success at 4 s.
        tw.StepSeconds(2.95);
        EXPECT_FALSE(tw.Obj("UI/RidePush").activeSelf());
        tw.StepSeconds(0.1);
        EXPECT_EQ(tw.Obj("UI/RidePush").activeSelf(), p.buttonAfter > 0);
        tw.StepSeconds(0.85);
        // At 3.9 s the third push has not paid yet, while the fourth still sees the 200 coins from
        // the third.
        EXPECT_EQ(tw.store.GetInt(keys::TotalScore), push > 3 ? 200 : 0);
        tw.StepSeconds(0.15);
        EXPECT_EQ(tw.store.GetInt(keys::TotalScore), push >= 3 ? 200 : 0);
    }
    // The ride keeps turning at 80 degrees/s: a quarter turn in about 1.1 s.
    glm::quat before = tw.Obj("Ride").transform().rotation();
    tw.StepSeconds(90.0 / 80.0);
    // The inverse of the earlier rotation times the present one is the turn made in between, so
    // the angle the ride had already reached does not matter.
    float turned =
        glm::degrees(glm::angle(glm::inverse(before) * tw.Obj("Ride").transform().rotation()));
    // At 80 degrees/s a tolerance of 1.5 degrees allows about 0.019 s of difference between the
    // time asked for and the frames stepped.
    EXPECT_NEAR(turned, 90, 1.5);
}

}  // namespace
}  // namespace dog
