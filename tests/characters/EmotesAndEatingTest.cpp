// The mood indicators on the input-manager button "Fire1", the food trigger's
// eat button and the meat errand.
#include <gtest/gtest.h>

#include <string>

#include "characters/DogController.h"
#include "characters/EnableMeat.h"
#include "characters/ShowEatButton.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiControls.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/touch/TouchControls.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// ---- emotes ----

// One character carrying all six indicators, each with its own effect object.
struct EmoteWorld : TestWorld {
    // Particle systems and audio sources have playOnAwake off, so whatever plays later was started
    // by an indicator. The single step at the end lets the indicators do their first-run hiding
    // before a test looks.
    EmoteWorld() {
        Load(R"json({"objects": [{"id": "char", "name": "Char", "components": [
            {"type": "Love_Hearts", "loveHeartsFX": {"ref": "hearts"},
             "loveHearts": {"ref": "hearts", "component": "ParticleSystem"},
             "loveAudio": {"ref": "hearts", "component": "AudioSource"}},
            {"type": "Sleeping", "sleepingFX": {"ref": "zzz"},
             "sleepingZzz": {"ref": "zzz", "component": "ParticleSystem"},
             "snoring": {"ref": "zzz", "component": "AudioSource"}},
            {"type": "Thought_Bubble", "thoughtBubbleFX": {"ref": "thought"}},
            {"type": "Speech_Bubble", "speechBubbleFX": {"ref": "speech"}},
            {"type": "Exclamation", "exclamationFX": {"ref": "mark"}},
            {"type": "Crying", "cryingFX": {"ref": "tears"},
             "tears_RightEye": {"ref": "right", "component": "ParticleSystem"},
             "tears_LeftEye": {"ref": "left", "component": "ParticleSystem"}}],
          "children": [
            {"id": "hearts", "name": "Hearts", "components": [
              {"type": "ParticleSystem", "playOnAwake": false},
              {"type": "AudioSource", "clip": "love", "playOnAwake": false}]},
            {"id": "zzz", "name": "Zzz", "components": [
              {"type": "ParticleSystem", "playOnAwake": false},
              {"type": "AudioSource", "clip": "snore", "playOnAwake": false}]},
            {"id": "thought", "name": "Thought"},
            {"id": "speech", "name": "Speech"},
            {"id": "mark", "name": "Mark"},
            {"id": "tears", "name": "Tears", "children": [
              {"id": "right", "name": "Right", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
              {"id": "left", "name": "Left", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]}]})json");
        Step();
    }
    // Goes to the Input system, not to the touch buttons that the dog's attack reads. It does not
    // step, so a test can put several changes into one frame.
    void Fire1(bool down) { world.System<Input>().SetButton("Fire1", down); }
    // Reads the child's own active flag under Char, whatever the state of its parents.
    bool Shown(const char* child) { return Obj(std::string("Char/") + child).activeSelf(); }
    ParticleSystem& Particles(const char* path) { return Get<ParticleSystem>(path); }
};

// The scene does not mark these children inactive, so it is the indicators' first run that hides
// them.
TEST(Emotes, EveryEffectIsHiddenAtFirstRun) {
    EmoteWorld tw;
    for (const char* fx : {"Hearts", "Zzz", "Thought", "Speech", "Mark", "Tears"})
        EXPECT_FALSE(tw.Shown(fx)) << fx;
}

TEST(Emotes, HeartsAndSleepPlayWhileHeldAndStayShown) {
    EmoteWorld tw;
    tw.Fire1(true);
    tw.Step();
    for (const char* fx : {"Hearts", "Zzz"}) {
        EXPECT_TRUE(tw.Shown(fx)) << fx;
        // The temporary string lives until the end of the full expression, so the pointer from
        // c_str() stays valid for the call.
        EXPECT_TRUE(tw.Particles(std::string("Char/").append(fx).c_str()).isPlaying()) << fx;
        EXPECT_TRUE(tw.Get<AudioSource>(std::string("Char/").append(fx)).isPlaying()) << fx;
    }
    EXPECT_TRUE(tw.Shown("Thought"));
    EXPECT_TRUE(tw.Shown("Speech"));
    tw.Fire1(false);
    tw.Step();
    for (const char* fx : {"Hearts", "Zzz"}) {
        EXPECT_TRUE(tw.Shown(fx)) << fx;
        // Asks for emission, not for isPlaying, because particles already released may live on
        // after the stop. The sound, in contrast, has to be silent at once.
        EXPECT_FALSE(tw.Particles(std::string("Char/").append(fx).c_str()).isEmitting()) << fx;
        EXPECT_FALSE(tw.Get<AudioSource>(std::string("Char/").append(fx)).isPlaying()) << fx;
    }
    EXPECT_FALSE(tw.Shown("Thought"));
    EXPECT_FALSE(tw.Shown("Speech"));
}

TEST(Emotes, APressAndReleaseInOneFrameShowsAndHidesTheBubbles) {
    EmoteWorld tw;
    tw.Fire1(true);
    // No step between the two calls, so the indicators see press and release in the same frame.
    // They must handle the press first, or the bubbles would stay shown.
    tw.Fire1(false);
    tw.Step();
    EXPECT_FALSE(tw.Shown("Thought"));
    EXPECT_FALSE(tw.Shown("Speech"));
    EXPECT_TRUE(tw.Shown("Hearts"));  // shown on the press; only its particles stop
}

// Two presses 1 s apart: the mark goes 2 s after the first, the tears 3 s after it.
TEST(Emotes, TimedMarksEndByTheirFirstPress) {
    EmoteWorld tw;
    auto press = [&] {  // one frame down, one up
        tw.Fire1(true);
        tw.Step();
        tw.Fire1(false);
        tw.Step();
    };
    press();  // t = 0
    EXPECT_TRUE(tw.Shown("Mark"));
    EXPECT_TRUE(tw.Shown("Tears"));
    EXPECT_TRUE(tw.Particles("Char/Tears/Right").isPlaying());
    EXPECT_TRUE(tw.Particles("Char/Tears/Left").isPlaying());
    // press() itself takes two frames, so they are taken off here to place the second press
    // exactly at t = 1.
    tw.StepSeconds(1.0 - 2 * TestWorld::kFrame);
    press();  // t = 1
    // Again less the two frames of the press, so that the next check falls at 1 + 0.9 = 1.9 s,
    // just before the mark's end at 2 s.
    tw.StepSeconds(0.9 - 2 * TestWorld::kFrame);
    EXPECT_TRUE(tw.Shown("Mark"));  // t = 1.9
    tw.StepSeconds(0.2);
    // If the second press restarted the wait, the mark would stay until t = 3 and this check would
    // fail.
    EXPECT_FALSE(tw.Shown("Mark"));  // t = 2.1: the second press's sequence still waits
    EXPECT_TRUE(tw.Shown("Tears"));
    tw.StepSeconds(1.0);
    // The first press ends the tears at t = 3. Counted from the second press they would last until
    // t = 4.
    EXPECT_FALSE(tw.Shown("Tears"));  // t = 3.1
    EXPECT_FALSE(tw.Particles("Char/Tears/Right").isEmitting());
    EXPECT_FALSE(tw.Particles("Char/Tears/Left").isEmitting());
    // Past t = 3 the second press's own sequence has ended too, and it must not have brought the
    // mark back.
    EXPECT_FALSE(tw.Shown("Mark"));
}

// ---- eating ----

// A level manager with one goal, the chosen dog (locomotion, attack and jump
// buttons), a food volume with the eat button (hidden) and the place to eat.
struct FoodWorld : TestWorld {
    // Without withController the dog has no AnimalController, which is the case where eating is
    // refused. The target is the goal count that a meal lowers by one.
    explicit FoodWorld(bool withController = true, int target = 2) {
        store.SetInt(keys::Tutorial, 1);
        // Keeps the expected log lines off stderr. They are still captured, and the tests count
        // them.
        console.SetStderr(false);
        // The dog starts at z = -5, well outside the food volume, which reaches from -1 to 1 on
        // each axis around the Food object. It carries two colliders, the body capsule and a
        // trigger sphere in front, so one walk into the food can raise more than one contact.
        json dog = {
            {"id", "dog"},
            {"name", "Dog"},
            {"tag", "Player"},
            {"position", Vec({0, 0.5f, -5})},
            {"components",
             json::array({{{"type", "Rigidbody"}, {"isKinematic", true}},
                          {{"type", "CapsuleCollider"}, {"radius", 0.3}, {"height", 1}},
                          {{"type", "SphereCollider"},
                           {"isTrigger", true},
                           {"radius", 0.5},
                           {"center", Vec({0, 0, 0.5f})}},
                          {{"type", "Animator"},
                           {"states", json::array({{{"name", "Idle"}, {"loop", true}},
                                                   {{"name", "Attack"}},
                                                   {{"name", "Jump"}}})}},
                          {{"type", "DogController"}, {"animator", Ref_("dog", "Animator")}}})}};
        if (withController) dog["components"].push_back({{"type", "AnimalController"}});
        // The level object is inactive in the scene. The tests rely on the manager having switched
        // it on by the end of the constructor's step, since the food volume sits inside it.
        json level = {{"LevelObject", Ref_("Level")}, {"target", target}};
        json scene = {
            {"objects",
             json::array(
                 {{{"name", "GameManager"},
                   {"components",
                    json::array({{{"type", "GameManager"},
                                  {"levelinfo", json::array({level})},
                                  {"activePlayer", json::array({{{"Player", Ref_("dog")}}})}}})}},
                  {{"name", "Canvas"},
                   {"components", json::array({{{"type", "Canvas"}}})},
                   {"children",
                    json::array({{{"id", "eat"},
                                  {"name", "Eat"},
                                  {"active", false},
                                  {"components", json::array({{{"type", "RectTransform"}},
                                                              {{"type", "Image"}},
                                                              {{"type", "Button"}}})}}})}},
                  {{"id", "Level"},
                   {"name", "Level"},
                   {"active", false},
                   {"children",
                    json::array({test::Obj("Food", {0, 0.5f, 0},
                                           json::array({BoxTrigger({2, 2, 2}),
                                                        {{"type", "ShowEatButton"},
                                                         {"EatBtn", Ref_("eat")},
                                                         {"PlayerPos", Ref_("Bowl")}}})),
                                 test::Obj("Bowl", {0.5f, 0.5f, 0.7f})})}},
                  dog})}};
        Load(scene.dump());
        Step();
    }
    SceneObject& DogObj() { return Obj("Dog"); }
    // Places the dog directly, without a path between, then steps twice so that the trigger
    // contacts are found and answered before the test looks.
    void MoveDog(glm::vec3 p) {
        DogObj().transform().SetPosition(p);
        Step(2);
    }
    Button& EatButton() { return Get<Button>("Canvas/Eat"); }
    ShowEatButton& food() { return Get<ShowEatButton>("Level/Food"); }
    // Read from the manager on each call, so a test sees the count as it stands after the latest
    // step.
    int Target() { return GameManager::instance->levelinfo[0].target; }
};

TEST(ShowEatButton, TheButtonIsOfferedOnlyWhileTheDogIsInside) {
    FoodWorld tw;
    EXPECT_FALSE(tw.Obj("Canvas/Eat").activeSelf());
    tw.MoveDog({0, 0.5f, 0});
    EXPECT_TRUE(tw.Obj("Canvas/Eat").activeSelf());
    // Both dog colliders overlap the food here. A listener added for each contact would give 2,
    // and one tap would then eat twice.
    EXPECT_EQ(tw.EatButton().listenerCount(), 1u);  // body and bite volume: one offer
    tw.MoveDog({0, 0.5f, -5});
    EXPECT_FALSE(tw.Obj("Canvas/Eat").activeSelf());
    // Hiding the button is not enough: the listener has to go as well, or the next visit would add
    // a second one.
    EXPECT_EQ(tw.EatButton().listenerCount(), 0u);
    tw.MoveDog({0, 0.5f, 0});
    EXPECT_EQ(tw.EatButton().listenerCount(), 1u);
}

// Out and in again leaves one listener; one tap counts one goal, the next frame.
TEST(ShowEatButton, EatingLocksTheDogAtTheFoodAndCountsOneGoal) {
    FoodWorld tw;
    tw.MoveDog({0, 0.5f, 0});
    tw.MoveDog({0, 0.5f, -5});
    // Enters at x = 0.2, away from the Bowl at (0.5, 0.5, 0.7), so the position checks below prove
    // that eating moved the dog.
    tw.MoveDog({0.2f, 0.5f, 0});
    ASSERT_TRUE(tw.EatButton().Click());
    EXPECT_EQ(tw.console.Count("Called"), 1);
    auto& c = tw.Get<AnimalController>("Dog");
    EXPECT_TRUE(c.LockMovement);
    EXPECT_TRUE(c.LockForwardMovement);
    EXPECT_TRUE(c.LockHorizontalMovement);
    // Movement is held by the three lock flags while the component itself stays enabled.
    EXPECT_TRUE(c.enabled());
    EXPECT_FALSE(DogController::instance->Allow);
    glm::vec3 p = tw.DogObj().transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 0.7f);
    // The click locks and moves the dog at once, but the goal is counted in the next frame, so the
    // target is still 2 here.
    EXPECT_EQ(tw.Target(), 2);
    tw.Step();
    EXPECT_EQ(tw.Target(), 1);
    tw.EatButton().Click();  // one meal counts once
    // Half a second gives a wrongly repeated meal time to be counted. The target would then drop
    // to 0.
    tw.StepSeconds(0.5);
    EXPECT_EQ(tw.Target(), 1);
}

TEST(ShowEatButton, AfterEatingTheBiteAndJumpButtonsDoNothing) {
    FoodWorld tw;
    tw.MoveDog({0, 0.5f, 0});
    tw.EatButton().Click();
    tw.Step();
    auto& touch = tw.world.System<TouchControls>();
    touch.SetButton("Fire1", true);
    touch.SetButton("Fire2", true);
    // The buttons stay down for many frames, so a controller that ignored Allow would have left
    // Idle by now.
    tw.StepSeconds(0.3);
    EXPECT_EQ(tw.Get<Animator>("Dog").currentState(), "Idle");
}

TEST(ShowEatButton, WithoutALocomotionControllerNothingHappens) {
    FoodWorld tw(false);
    tw.MoveDog({0, 0.5f, 0});
    tw.EatButton().Click();
    tw.StepSeconds(0.2);
    EXPECT_EQ(tw.console.Count("Null"), 1);
    EXPECT_EQ(tw.Target(), 2);
    EXPECT_TRUE(DogController::instance->Allow);
    // The Bowl lies at x = 0.5, so staying at 0 shows that the dog was not moved. Together with
    // the untouched target and Allow, this proves the refusal comes before any change.
    EXPECT_FLOAT_EQ(tw.DogObj().transform().position().x, 0);
}

TEST(ShowEatButton, OthersThanThePlayerAreIgnored) {
    FoodWorld tw;
    // The tag is changed while the dog is still outside, so its entry is judged by the new tag.
    tw.DogObj().SetTag("Untagged");
    tw.MoveDog({0, 0.5f, 0});
    EXPECT_FALSE(tw.Obj("Canvas/Eat").activeSelf());
}

// ---- the meat errand ----

TEST(Meat, PickedUpOnceItShowsTheCarriedMeatAndAimsTheGuideOn) {
    TestWorld tw;
    tw.console.SetStderr(false);
    tw.Load(R"json({"objects": [
      {"id": "dog", "name": "Dog", "tag": "Player", "position": [0, 0.5, -5], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", "radius": 0.3, "height": 1}],
       "children": [{"name": "Guide", "components": [{"type": "NavmeshPathDraw"}]},
                    {"id": "carried", "name": "Carried", "active": false}]},
      {"name": "Carry", "components": [{"type": "EnableMeat", "meat": {"ref": "carried"}}]},
      {"name": "Meat", "position": [0, 0.5, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
        {"type": "Meat", "FinalDestination": {"ref": "home"}, "Finalparticle": {"ref": "sparkle"}}]},
      {"id": "sparkle", "name": "Sparkle", "active": false},
      {"id": "home", "name": "Home", "position": [20, 0, 0]},
      {"name": "Cat", "tag": "Untagged", "position": [5, 0.5, 5], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.3}]}]})json");
    tw.Step();
    // The cat goes first, straight into the meat's volume. Being untagged as a player, it must
    // leave the meat in place for the dog.
    tw.Obj("Cat").transform().SetPosition({0, 0.5f, 0});
    tw.Step(2);
    EXPECT_TRUE(tw.Obj("Meat").activeSelf());
    tw.Obj("Dog").transform().SetPosition({0, 0.5f, 0});
    // The cat is still inside when the dog arrives, so the pickup must react to the dog's own
    // entry even with another body in the volume.
    tw.Step(2);
    EXPECT_FALSE(tw.Obj("Meat").activeSelf());
    // The carried meat is a child of the dog, reached through the separate EnableMeat object, so
    // this also checks that the pickup finds that component.
    EXPECT_TRUE(tw.Obj("Dog/Carried").activeSelf());
    EXPECT_TRUE(tw.Obj("Sparkle").activeSelf());
    // Compares object identity, so the guide must hold the Home object itself and not merely a
    // point at the same place.
    EXPECT_EQ(NavmeshPathDraw::instance->destination.get(), &tw.Obj("Home"));
}

}  // namespace
}  // namespace dog::test
