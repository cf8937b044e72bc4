// The tutorial course: the opening zoom, the steps driven by the touch
// controls, the end on "Fire1" from any step, and the course triggers.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "activities/GenericTargetMovement.h"
#include "level/NavmeshPathDraw.h"
#include "level/Tutorial.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiGraphics.h"
#include "platform/touch/TouchControls.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// The source does not play on its own, so the play counts in the tests come from code that starts
// it.
json Source(const std::string& id, const char* clip) {
    return Obj(id, {}, {{{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}}});
}

json Trigger(const std::string& name, glm::vec3 pos, json component) {
    return Obj(name, pos,
               {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({2, 2, 2})}},
                std::move(component)});
}

// A body that volumes notice: kinematic, so only the test moves it.
json Body(const std::string& id, glm::vec3 pos, const char* tag) {
    json o = Obj(id, pos,
                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "SphereCollider"}, {"radius", 0.4}}});
    o["tag"] = tag;
    return o;
}

// Builds the course as it stands before the start: the camera rig is on, while the dog, its
// camera, the controls and the final cutscene are off. All of it hangs under "Tut", so tests reach
// objects by paths such as "Tut/Dog".
json TutorialObj() {
    // Two keys differ only in case: "controls" is the single parent object, "Controls" the list of
    // three shown one after another as the steps go on. The texts t0 to t4 carry their own index,
    // so a test can see which entry was chosen.
    json t = {{"type", "Tutorial"},
              {"ControlsCanvas", Ref_("Canvas", "Canvas")},
              {"DogPlayer", Ref_("Dog")},
              {"PlayerCamera", Ref_("DogCam")},
              {"CutSceneRig", Ref_("Rig")},
              {"TutStartPos", Ref_("Start")},
              {"Cat", Ref_("Cat")},
              {"Cat3", Ref_("Cat3")},
              {"Catpos", Ref_("CatPos")},
              {"controls", Ref_("Controls")},
              {"Controls", {Ref_("Stick"), Ref_("MoveHint"), Ref_("RunGroup")}},
              {"TutInfo", {"t0", "t1", "t2", "t3", "t4"}},
              {"TutText", Ref_("Text", "Text")},
              {"virtualcam3", Ref_("RigCam", "VirtualCamera")},
              {"CatCutScen", Ref_("CatSpot")},
              {"FinalCutScene", Ref_("Final")},
              {"Snatchsound", Ref_("Snatch", "AudioSource")}};
    // Run and RunHint are on inside a group that is off, so switching on the group shows both.
    // Jump is off by itself and stays hidden until a trigger reveals it.
    json runGroup =
        Obj("RunGroup", {}, {}, false, {Obj("Run"), Obj("RunHint"), Obj("Jump", {}, {}, false)});
    json canvas =
        Obj("Canvas", {}, {{{"type", "Canvas"}}}, true,
            {Obj("Controls", {}, {}, false,
                 {Obj("Text", {}, {{{"type", "Text"}}}), Obj("Stick", {}, {}, false),
                  Obj("MoveHint", {}, {}, false), runGroup, Obj("Bite", {}, {}, false)})});
    // The animator and the mover are both off at load, so finding them enabled shows that the
    // course has set the cat running.
    json cat3 = Obj(
        "Cat3", {},
        {{{"type", "Animator"}, {"enabled", false}},
         {{"type", "GenericTargetMovement"}, {"enabled", false}, {"targets", {Ref_("CatSpot")}}}});
    // The guide is a child of the inactive dog, so it cannot run until the start switches the dog
    // on.
    json dog = Obj("Dog", {}, {}, false,
                   {Obj("Guide", {}, {{{"type", "LineRenderer"}}, {{"type", "NavmeshPathDraw"}}})});
    return Obj(
        "Tut", {}, {t}, true,
        {Obj("Rig", {}, {}, true,
             {Obj("RigCam", {}, {{{"type", "VirtualCamera"}, {"priority", 40}}})}),
         Obj("Start", {5, 0, 7}), dog, Obj("DogCam", {}, {}, false), canvas,
         Obj("Cat", {}, {}, false), Obj("CatPos", {-3, 0, 9}), cat3, Obj("CatSpot", {0, 0, 30}),
         Obj("Final", {}, {}, false), Source("Snatch", "snatch")});
}

class TutorialCourse : public ::testing::Test {
  protected:
    TestWorld tw;

    // Extra objects go beside the tutorial at the top level, so their paths have no "Tut" in
    // front. Each call loads a fresh course, which lets one test run several cases.
    void Load(json extra = json::array()) {
        json objects = {TutorialObj()};
        for (auto& o : extra) objects.push_back(o);
        tw.Load(json{{"objects", std::move(objects)}}.dump());
        tw.Step();
    }
    Tutorial& tut() { return tw.Get<Tutorial>("Tut"); }
    TouchControls& touch() { return tw.world.System<TouchControls>(); }
    std::string text() { return tw.Get<Text>("Tut/Canvas/Controls/Text").text; }
    // An object counts as active only if all its parents are too. Finding the stick active
    // therefore also proves that the controls above it were switched on.
    bool active(const char* path) { return tw.Obj(path).activeInHierarchy(); }
};

// From 60 degrees, one degree a frame: 49 frames down to 11, then it stops. A
// second DecreaseFOV below the floor does not zoom again.
TEST_F(TutorialCourse, OpeningZoomStopsAtElevenAfterFortyNineFrames) {
    Load();
    auto& cam = tw.Get<VirtualCamera>("Tut/Rig/RigCam");
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 60);
    tut().DecreaseFOV();
    EXPECT_TRUE(tut().FOVCheck);
    // 60 - 48 = 12, one degree above the floor, so the next frame is the last that may change the
    // view.
    tw.Step(48);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 12);
    tw.Step();
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 11);
    EXPECT_FLOAT_EQ(tut().FOV, 11);
    // Further frames must not carry the zoom below 11, and the flag has to be cleared once the
    // floor is reached.
    tw.Step(30);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 11);
    EXPECT_FALSE(tut().FOVCheck);

    tut().DecreaseFOV();
    tw.Step(5);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 11);
    EXPECT_FALSE(tut().FOVCheck);
}

TEST_F(TutorialCourse, StartHandsOverToTheDog) {
    Load();
    tut().TutStart();
    tw.Step();
    EXPECT_TRUE(active("Tut/Dog"));
    EXPECT_TRUE(active("Tut/DogCam"));
    EXPECT_FALSE(active("Tut/Rig"));
    EXPECT_EQ(tw.Obj("Tut/Dog").transform().position(), glm::vec3(5, 0, 7));
    EXPECT_TRUE(active("Tut/Canvas/Controls/Stick"));
    EXPECT_FALSE(active("Tut/Canvas/Controls/MoveHint"));
    EXPECT_EQ(text(), "t0");
    ASSERT_TRUE(NavmeshPathDraw::instance);
    // The start also aims the guide, at the spot where the cat's run ends.
    EXPECT_EQ(NavmeshPathDraw::instance->destination.get(), &tw.Obj("Tut/CatSpot"));

    tut().ShowJoystick();
    // The checks at 2.9 s and 3.1 s bracket a delay of 3 s between the call and the new text and
    // hint.
    tw.StepSeconds(2.9);
    EXPECT_EQ(text(), "t0");
    tw.StepSeconds(0.2);
    EXPECT_EQ(text(), "t1");
    EXPECT_TRUE(active("Tut/Canvas/Controls/MoveHint"));

    // No step follows, so the cat must be placed and shown within the call itself.
    tut().CatPosition();
    EXPECT_TRUE(active("Tut/Cat"));
    EXPECT_EQ(tw.Obj("Tut/Cat").transform().position(), glm::vec3(-3, 0, 9));
}

// Only right or forward counts; held for many frames, the step ends as once.
TEST_F(TutorialCourse, MoveStepNeedsAPositiveAxis) {
    struct Case {
        float h, v;
        // The last case has one positive and one negative axis: 0.3 to the right is enough, even
        // with the other pulled fully back.
        bool advances;
    } cases[] = {{-1, 0, false}, {0, -1, false}, {-1, -1, false},
                 {0, 1, true},   {1, 0, true},   {0.3f, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axes " << c.h << ", " << c.v);
        Load();
        tut().TutStart();
        touch().SetAxis("Horizontal", c.h);
        touch().SetAxis("Vertical", c.v);
        // The step takes 3 s from the first frame with a positive axis, so the count is still 0 at
        // 2.9 s and has moved on at 3.1 s.
        tw.StepSeconds(2.9);
        EXPECT_EQ(tut().count, 0);
        tw.StepSeconds(0.2);
        EXPECT_EQ(tut().count, c.advances ? 1 : 0);
        tw.StepSeconds(5);  // every call scheduled while the stick was held has run
        EXPECT_EQ(tut().count, c.advances ? 1 : 0);
        // ShowJoystick is not called here, so t1 does not appear: the text goes straight from t0
        // to t2 or stays at t0.
        EXPECT_EQ(text(), c.advances ? "t2" : "t0");
        EXPECT_EQ(active("Tut/Canvas/Controls/RunGroup"), c.advances);
        // Released before the next Load, so that no axis is still held when the following case
        // starts.
        touch().ReleaseAll();
        tw.Step();
    }
}

TEST_F(TutorialCourse, RunThenJumpFinishTheSteps) {
    Load();
    tut().TutStart();
    touch().SetAxis("Vertical", 1);
    tw.StepSeconds(3.1);
    ASSERT_EQ(tut().count, 1);
    // Jumping before the run step is over counts nothing.
    touch().SetButton("Fire2", true);
    // 1.2 s is as long as the jump step takes to count further down, so a jump accepted too early
    // would show in the count.
    tw.StepSeconds(1.2);
    touch().SetButton("Fire2", false);
    EXPECT_EQ(tut().count, 1);
    // Running needs the stick too.
    touch().SetAxis("Vertical", 0);
    touch().SetButton("Sprint", true);
    // 3.5 s is longer than the run step needs, so the unchanged count comes from the missing stick
    // and not from too short a wait.
    tw.StepSeconds(3.5);
    EXPECT_EQ(tut().count, 1);
    // Sprint is still held from above, so moving the stick completes the pair and the run step can
    // begin to count.
    touch().SetAxis("Vertical", 1);
    tw.StepSeconds(3.1);
    EXPECT_EQ(tut().count, 2);
    EXPECT_FALSE(active("Tut/Canvas/Controls/RunGroup/RunHint"));
    EXPECT_TRUE(active("Tut/Canvas/Controls/RunGroup/Run"));
    touch().ReleaseAll();
    // Calls scheduled while the stick and button were held run out during these 4 s, and none of
    // them may count the step again.
    tw.StepSeconds(4);
    EXPECT_EQ(tut().count, 2);
    touch().SetButton("Fire2", true);
    tw.StepSeconds(0.3);
    // Letting go after 0.3 s does not cancel the jump. The count is still 2 at 0.9 s after the
    // press and 3 at 1.2 s.
    touch().SetButton("Fire2", false);
    tw.StepSeconds(0.6);
    EXPECT_EQ(tut().count, 2);
    tw.StepSeconds(0.3);
    EXPECT_EQ(tut().count, 3);
}

// "Fire1" in the move step: the cat runs and the controls go at once, the
// final cutscene 2 s later.
TEST_F(TutorialCourse, FireOneEndsTheCourseFromTheFirstStep) {
    Load();
    tut().TutStart();
    tw.Step();
    touch().SetButton("Fire1", true);
    tw.Step(2);
    touch().SetButton("Fire1", false);
    // The ending leaves the step counter alone, so the course can finish with no step done.
    EXPECT_EQ(tut().count, 0);
    EXPECT_TRUE(tw.Get<GenericTargetMovement>("Tut/Cat3").enabled());
    EXPECT_TRUE(tw.Get<Animator>("Tut/Cat3").enabled());
    // Only the canvas component is switched off, which is why the check asks for the component and
    // not for the object.
    EXPECT_FALSE(tw.Get<Canvas>("Tut/Canvas").enabled());
    // With the two frames above this is about 1.93 s after the press, just short of the 2 s; the
    // next 0.2 s pass it.
    tw.StepSeconds(1.9);
    EXPECT_TRUE(active("Tut/Dog"));
    EXPECT_FALSE(active("Tut/Final"));
    tw.StepSeconds(0.2);
    EXPECT_FALSE(active("Tut/Dog"));
    EXPECT_FALSE(active("Tut/DogCam"));
    EXPECT_TRUE(active("Tut/Final"));
}

TEST_F(TutorialCourse, SnatchSoundAtThirteenAndAHalfSeconds) {
    Load();
    auto& audio = tw.world.System<AudioSystem>();
    // The clock runs from the load: TutStart is not called, so the sound does not depend on the
    // course having begun. The two checks fall on either side of 13.5 s.
    tw.StepSeconds(13.4);
    EXPECT_EQ(audio.PlayCount("snatch"), 0);
    tw.StepSeconds(0.2);
    EXPECT_EQ(audio.PlayCount("snatch"), 1);
}

// The triggers by name: only the dog (tagged "Player") sets them off.
TEST_F(TutorialCourse, CourseTriggersRevealControlsAndChangeTheText) {
    json pole = [](const char* id) {
        return Obj(id, {}, {{{"type", "Animator"}, {"enabled", false}}});
    }("PoleL");
    json poleR = Obj("PoleR", {}, {{{"type", "Animator"}, {"enabled", false}}});
    // The volumes are 10 m apart and 2 m wide, so the walker is in one at a time. Both
    // EnableControl triggers leave some references null or unset, and they must work without them.
    // Neither names a text, yet the first leads to t3 and the second to t4.
    Load({Source("Bark", "bark"), Source("Crash", "crash"), pole, poleR,
          Trigger("EnableJump", {0, 0, 10},
                  {{"type", "EnableControl"},
                   {"Btn", Ref_("Jump")},
                   {"Hand", Ref_("RunHint")},
                   {"Hand1", nullptr},
                   {"barking", Ref_("Bark", "AudioSource")}}),
          Trigger("JumpDone", {0, 0, 20},
                  {{"type", "DisableControl"},
                   {"jumphand", Ref_("Jump")},
                   {"Sprinthand", Ref_("RunHint")}}),
          Trigger("EnableAttack", {0, 0, 30},
                  {{"type", "EnableControl"}, {"Btn", Ref_("Bite")}, {"barking", nullptr}}),
          Trigger("Lights", {0, 0, 40},
                  {{"type", "TutorialTrigger"},
                   {"leftpool", Ref_("PoleL")},
                   {"rightpool", Ref_("PoleR")},
                   {"Lightsfell", Ref_("Crash", "AudioSource")}}),
          Body("Stranger", {0, 0, -10}, "Untagged"), Body("Walker", {0, 0, -20}, "Player")});
    tut().TutStart();
    // The move step is not played here, so the group is switched on by hand. Jump and RunHint are
    // its children and would otherwise read as inactive whatever the triggers did.
    tw.Obj("Tut/Canvas/Controls/RunGroup").SetActive(true);
    auto& audio = tw.world.System<AudioSystem>();
    auto moveTo = [&](const char* path, float z) {
        tw.Obj(path).transform().SetPosition({0, 0, z});
        tw.Step(3);
    };

    // The untagged body goes first, while nothing has been revealed yet, so any reaction to it
    // would show.
    moveTo("Stranger", 10);
    EXPECT_FALSE(active("Tut/Canvas/Controls/RunGroup/Jump"));
    EXPECT_EQ(text(), "t0");

    moveTo("Walker", 10);
    EXPECT_TRUE(active("Tut/Canvas/Controls/RunGroup/Jump"));
    EXPECT_FALSE(active("Tut/Canvas/Controls/RunGroup/RunHint"));
    EXPECT_EQ(text(), "t3");
    EXPECT_EQ(audio.PlayCount("bark"), 1);

    // This trigger undoes what the first did to the same two objects: Jump goes off again and
    // RunHint comes back, with the text returning to t2.
    moveTo("Walker", 20);
    EXPECT_FALSE(active("Tut/Canvas/Controls/RunGroup/Jump"));
    EXPECT_TRUE(active("Tut/Canvas/Controls/RunGroup/RunHint"));
    EXPECT_EQ(text(), "t2");

    moveTo("Walker", 30);
    EXPECT_TRUE(active("Tut/Canvas/Controls/Bite"));
    EXPECT_EQ(text(), "t4");

    moveTo("Walker", 40);
    EXPECT_TRUE(tw.Get<Animator>("PoleL").enabled());
    EXPECT_TRUE(tw.Get<Animator>("PoleR").enabled());
    // The poles start moving at once but the crash comes later: not within the three steps of the
    // move, yet within the following second.
    EXPECT_EQ(audio.PlayCount("crash"), 0);
    tw.StepSeconds(1.0);
    EXPECT_EQ(audio.PlayCount("crash"), 1);
}

}  // namespace
}  // namespace dog
