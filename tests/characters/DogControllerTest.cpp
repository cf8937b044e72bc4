// The player dog's attack, jump and eat actions, and its sounds, on a dog
// whose animator raises the jump and sound events like the scenes' clips.
#include <gtest/gtest.h>

#include "characters/DogController.h"
#include "characters/PlayerSounds.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/UiControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchControls.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Builds a small JSON world around one player dog, presses its buttons and checks what the
// animator, colliders, body and audio do. Scene() writes the JSON, and DogWorld loads it and steps
// once, so each test starts after the components' first run. Input then goes in through the touch
// buttons, the Eat button or direct calls. The clips' timed events call back into DogController
// and PlayerSounds, so take-off, landing and clip sounds happen only as time is stepped. The
// constant must equal the capsule center in the scene, because landing is compared with it
// exactly.
constexpr glm::vec3 kStandCenter{0, 0.3f, 0};

std::string Scene(bool withManager) {
    // The manager text carries its own trailing comma, so the objects array stays valid JSON when
    // the text is left empty. The dog is listed first in activePlayer, which makes its index 0.
    std::string manager = withManager ? R"json({"name": "GameManager", "components": [
            {"type": "GameManager", "activePlayer": [{"Player": {"ref": "dog"}}, {"Player": {"ref": "dog2"}}]}]},)json"
                                      : "";
    return R"json({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
      )json" +
           manager + R"json(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "eat", "name": "Eat", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]},
      {"id": "dog", "name": "Dog", "tag": "Player", "components": [
        {"type": "Rigidbody", "mass": 40, "constraints": 112},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 2, "center": [0, 0.3, 0]},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.6, "center": [0, 0.3, 0.6], "enabled": false},
        {"type": "Animator", "defaultState": "Idle", "states": [
          {"name": "Idle", "loop": true},
          {"name": "Attack", "length": 0.5, "events": [{"time": 0.1, "op": "playbarkingsound"}]},
          {"name": "Jump", "length": 1, "events": [
            {"time": 0.1, "op": "playjumpSound"}, {"time": 0.2, "op": "StartJump"}, {"time": 0.8, "op": "FinishJump"}]},
          {"name": "Run", "length": 0.5, "loop": true, "events": [
            {"time": 0.1, "op": "playrunsource"}, {"time": 0.3, "op": "playhumpingsource"},
            {"time": 0.4, "op": "playhumpingsource"}]},
          {"name": "Eating", "length": 2}],
         "transitions": [{"from": "Attack", "to": "Idle", "exitTime": 1}, {"from": "Jump", "to": "Idle", "exitTime": 1}]},
        {"type": "DogController", "animator": {"ref": "dog", "component": "Animator"},
         "Eatbtn": {"ref": "eat", "component": "Button"}},
        {"type": "PlayerSounds", "barkingsound": "bark", "jumpSound": "hop", "walksound": "step",
         "runsound": "run", "humpingsound": "hump",
         "barkingsource": {"ref": "s0", "component": "AudioSource"}, "jumpsource": {"ref": "s1", "component": "AudioSource"},
         "walksource": {"ref": "s2", "component": "AudioSource"}, "runsource": {"ref": "s3", "component": "AudioSource"},
         "humpingsource": {"ref": "s4", "component": "AudioSource"}}],
       "children": [
        {"id": "s0", "name": "S0", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "s1", "name": "S1", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "s2", "name": "S2", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "s3", "name": "S3", "components": [{"type": "AudioSource", "playOnAwake": false}]},
        {"id": "s4", "name": "S4", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
      {"id": "dog2", "name": "Dog2", "active": false, "position": [5, 0, 0], "components": [
        {"type": "Rigidbody"}, {"type": "CapsuleCollider"}, {"type": "DogController"}]}]})json";
}

struct DogWorld : TestWorld {
    explicit DogWorld(bool withManager = true) {
        // Set before Load, so code that reads the key while the scene starts up already finds it.
        store.SetInt(keys::Tutorial, 1);
        Load(Scene(withManager));
        Step();
    }
    TouchControls& tc() { return world.System<TouchControls>(); }
    DogController& dc() { return Get<DogController>("Dog"); }
    Animator& animator() { return Get<Animator>("Dog"); }
    CapsuleCollider& capsule() { return Get<CapsuleCollider>("Dog"); }
    SphereCollider& attack() { return Get<SphereCollider>("Dog"); }
    Rigidbody& body() { return Get<Rigidbody>("Dog"); }
    // Counts by clip name over the whole world, whichever source played it.
    int Plays(const char* clip) { return world.System<AudioSystem>().PlayCount(clip); }
    // The button keeps its state after the step, so a test that wants a single press must call
    // this again with false.
    void Hold(const char* button, bool on) {
        tc().SetButton(button, on);
        Step();
    }
    // Steps until the dog's jump has taken off (at most 1 s).
    void UntilTakeOff() {
        // The StartJump event sits 0.2 s into the clip, so the loop normally ends after about a
        // fifth of its limit.
        for (int i = 0; i < 60 && !dc().Jump; ++i) Step();
        // A fatal assertion leaves only this helper. The calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(dc().Jump);
    }
};

TEST(DogController, FirstRunPutsTheDogOnTheAnimalLayerAndAllowsTheButtons) {
    DogWorld tw;
    EXPECT_EQ(tw.Obj("Dog").layer(), 8);
    EXPECT_TRUE(tw.dc().Allow);
    EXPECT_EQ(DogController::instance.get(), &tw.dc());
    tw.Obj("Dog2").SetActive(true);  // the reward dog is created now
    // The controller that starts last takes over the static instance, so the eat action and others
    // going through it now reach Dog2.
    EXPECT_EQ(DogController::instance.get(), &tw.Get<DogController>("Dog2"));
}

TEST(DogController, AllowFalseBlocksBothButtons) {
    // Each combination gets a fresh world, since an attack volume once switched on stays on and
    // would spoil the next round.
    const std::vector<std::vector<const char*>> held = {{"Fire1"}, {"Fire2"}, {"Fire1", "Fire2"}};
    for (const auto& buttons : held) {
        DogWorld tw;
        tw.dc().Allow = false;
        // Sets the buttons without stepping in between, so with two of them both go down in the
        // same frame.
        for (const char* b : buttons) tw.tc().SetButton(b, true);
        // Half a second lies between the take-off event at 0.2 s and the landing event at 0.8 s,
        // so a jump that had slipped through would still show in the flag.
        tw.StepSeconds(0.5);
        EXPECT_EQ(tw.animator().currentState(), "Idle") << buttons.size();
        EXPECT_FALSE(tw.attack().enabled());
        EXPECT_FALSE(tw.dc().Jump);
    }
}

TEST(DogController, Fire1AttacksWithTheSphereVolumeWhileHeld) {
    DogWorld tw;
    tw.Hold("Fire1", true);
    EXPECT_EQ(tw.animator().currentState(), "Attack");
    EXPECT_TRUE(tw.attack().enabled());
    // One second is twice the 0.5 s clip. Without a renewed request the exit transition would have
    // gone back to Idle.
    tw.StepSeconds(1);  // held: asked for again after the clip ends
    EXPECT_EQ(tw.animator().currentState(), "Attack");
    tw.Hold("Fire1", false);
    tw.StepSeconds(1);
    EXPECT_EQ(tw.animator().currentState(), "Idle");
    EXPECT_TRUE(tw.attack().enabled());  // the controller never switches it off again
}

TEST(DogController, Fire2DuringAJumpIsRefusedUnlessFire1IsHeldToo) {
    DogWorld tw;
    tw.Hold("Fire2", true);
    EXPECT_EQ(tw.animator().currentState(), "Jump");
    tw.UntilTakeOff();
    // Forcing Idle removes the clip before its FinishJump event at 0.8 s, so the Jump flag stays
    // up while Fire2 is still held. If the controller looked only at the animator state, it would
    // start a new jump here.
    tw.animator().Play("Idle");
    tw.StepSeconds(0.1);
    EXPECT_EQ(tw.animator().currentState(), "Idle");  // refused: in the air
    tw.Hold("Fire1", true);
    // The attack ends the old jump first, which frees Fire2 in the same frame. The flag is down
    // although the Jump clip plays, because the new clip has not reached its take-off event.
    EXPECT_FALSE(tw.dc().Jump);
    EXPECT_EQ(tw.animator().currentState(), "Jump");  // "Attack" first, then "Jump" again
}

TEST(DogController, JumpsLiftAndLungeThenLandWithTheCapsuleExactlyBack) {
    DogWorld tw;
    ASSERT_EQ(tw.capsule().center, kStandCenter);
    tw.StepSeconds(0.5);  // settle on the ground
    const float standY = tw.Obj("Dog").transform().position().y;
    for (int jump = 0; jump < 3; ++jump) {
        // Pressed for one frame only, so that each round makes a single jump and the clip can run
        // out to Idle.
        tw.Hold("Fire2", true);
        tw.Hold("Fire2", false);
        tw.UntilTakeOff();
        EXPECT_EQ(tw.capsule().center, glm::vec3(0, 1.92f, 0.6f));
        // 160 / 40 gives 4 m/s at take-off. The bound of 3 leaves room for what is lost before the
        // check.
        EXPECT_GT(tw.body().velocity().z, 3.0f);  // 160 N·s on 40 kg, along the facing
        // Counted from take-off at 0.2 s, this ends near 1.2 s of clip time, past the landing
        // event at 0.8 s and the clip's end at 1 s.
        tw.StepSeconds(1);
        EXPECT_FALSE(tw.dc().Jump);
        // Compared exactly and over three jumps, so even a rounding remainder left by one landing
        // would fail.
        EXPECT_EQ(tw.capsule().center, kStandCenter) << "jump " << jump;
        EXPECT_TRUE(tw.body().IsSleeping());
        // Resting on the ground where it stood, not sunk by the lift.
        tw.StepSeconds(0.5);
        EXPECT_NEAR(tw.Obj("Dog").transform().position().y, standY, 0.02f) << "jump " << jump;
    }
    EXPECT_EQ(tw.console.Count("JumpCalled"), 3);
    EXPECT_EQ(tw.Plays("hop"), 3);
}

TEST(DogController, AnAttackCuttingAJumpShortLandsTheCapsule) {
    DogWorld tw;
    tw.Hold("Fire2", true);
    tw.Hold("Fire2", false);
    tw.UntilTakeOff();
    tw.Hold("Fire1", true);  // "Attack" replaces the jump clip: its landing event never comes
    EXPECT_EQ(tw.animator().currentState(), "Attack");
    // With the FinishJump event gone, the attack itself has to put the capsule back, or the dog
    // would keep the raised one.
    EXPECT_EQ(tw.capsule().center, kStandCenter);
}

// Counts lines equal to the whole text, so a "0" inside a longer message is not counted.
int Lines(const Console& console, const std::string& text) {
    int n = 0;
    for (const LogLine& l : console.Captured()) n += l.text == text ? 1 : 0;
    return n;
}

TEST(DogController, TheEatButtonPlaysEatingOnTheControlledDog) {
    {
        DogWorld tw;
        tw.dc().Allow = false;  // eating does not hang on the switch
        ASSERT_TRUE(tw.Get<Button>("Canvas/Eat").Click());
        // Checked without a step after the click, so the handler must start the clip before Click
        // returns.
        EXPECT_EQ(tw.animator().currentState(), "Eating");
        EXPECT_EQ(Lines(tw.console, "0"), 1);  // the controlled dog's index
    }
    DogWorld alone(false);
    alone.Get<Button>("Canvas/Eat").Click();
    EXPECT_EQ(alone.animator().currentState(), "Idle");
    EXPECT_EQ(alone.console.Count("no level manager"), 1);
}

TEST(PlayerSounds, TheHumpingSoundPlaysOnceAfterEachRunSound) {
    DogWorld tw;
    PlayerSounds& s = tw.Get<PlayerSounds>("Dog");
    s.playhumpingsource();
    EXPECT_EQ(tw.Plays("hump"), 0);  // never before the first run sound
    s.playrunsource();
    // The run sound arms one humping sound and the first call uses it up, so the second call stays
    // silent.
    s.playhumpingsource();
    s.playhumpingsource();
    EXPECT_EQ(tw.Plays("run"), 1);
    EXPECT_EQ(tw.Plays("hump"), 1);

    // Through the run clip: one run and two humping events a loop.
    tw.animator().Play("Run");
    // The run events fall at 0.1, 0.6 and 1.1 s, which with the direct call above makes 4. Of the
    // humping events at 0.3, 0.4, 0.8, 0.9, 1.3 and 1.4 s only the first of each pair sounds, so
    // that count is 1 + 3 as well.
    tw.StepSeconds(1.45);
    EXPECT_EQ(tw.Plays("run"), 4);
    EXPECT_EQ(tw.Plays("hump"), 4);
    EXPECT_FALSE(GameManager::instance->humpsound);
}

TEST(PlayerSounds, EachSoundIsAnOverlappingOneShotOnItsSource) {
    DogWorld tw;
    PlayerSounds& s = tw.Get<PlayerSounds>("Dog");
    s.playbarkingsound();
    s.playbarkingsound();
    s.playwalksource();
    s.playjumpSound();
    EXPECT_EQ(tw.Plays("bark"), 2);
    EXPECT_EQ(tw.Plays("step"), 1);
    EXPECT_EQ(tw.Plays("hop"), 1);
    const auto& plays = tw.world.System<AudioSystem>().plays();
    // Fatal, because the entries are indexed below. They stand in call order: bark, bark, step,
    // hop.
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_TRUE(plays[0].oneShot && plays[1].oneShot);
    EXPECT_EQ(plays[0].source, "Dog/S0");
    EXPECT_EQ(plays[3].source, "Dog/S1");
    EXPECT_EQ(tw.world.System<AudioSystem>().activeVoices(),
              4);  // the second bark did not cut the first

    s.walksource = nullptr;
    // Called twice on the missing source, yet the warning may appear only once.
    s.playwalksource();
    s.playwalksource();
    EXPECT_EQ(tw.console.Count("PlayerSounds on 'Dog': walksource is not set"), 1);
}

TEST(PlayerSounds, WithoutALevelManagerTheHumpingSoundNeverPlays) {
    DogWorld alone(false);
    PlayerSounds& a = alone.Get<PlayerSounds>("Dog");
    a.playrunsource();
    a.playhumpingsource();
    EXPECT_EQ(alone.Plays("run"), 1);
    // The flag that arms this sound lives on the GameManager, so without one the run sound plays
    // but arms nothing.
    EXPECT_EQ(alone.Plays("hump"), 0);
}

}  // namespace
}  // namespace dog::test
