// The components that end a level's steps: the goal volume, the volume that
// clears the guide's destination, the end-cutscene panel and the tip image,
// with the level manager aiming the real guide.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "activities/GenericTargetMovement.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "level/NavmeshPathDraw.h"
#include "level/ShowTip.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Cutscene.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/UiCanvas.h"
#include "platform/physics/Collider.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// The trigger box is 2 m on each side and centred on the object, so a volume at z = 10 spans z
// from 9 to 11. The component is given by type name alone, without fields of its own.
json Volume(const std::string& id, glm::vec3 pos, const char* type) {
    return Obj(id, pos,
               {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec({2, 2, 2})}},
                {{"type", type}}});
}
// A body that volumes notice: kinematic, so only code moves it.
json Body(const std::string& id, glm::vec3 pos, const char* tag) {
    json o = Obj(id, pos,
                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "SphereCollider"}, {"radius", 0.4}}});
    o["tag"] = tag;
    return o;
}

// Level 0 with `goals` goals, its TriggerPath at (0, 0, 20); one dog.
json Manager(int goals) {
    // The target is the number of goals still to reach. It counts down, so a manager made with 5
    // reads 4 after the first goal. The referenced objects Level, Path and Dog must be put in the
    // scene by the test itself.
    json level = {{"LevelObject", Ref_("Level")},
                  {"TriggerPath", Ref_("Path")},
                  {"target", goals},
                  {"cutSceneTime", 1}};
    return Obj("GM", {},
               {{{"type", "GameManager"},
                 {"levelinfo", {level}},
                 {"activePlayer", {{{"Player", Ref_("Dog")}}}}}});
}

// The guide starts without a destination. Either the level manager or the test has to set one
// before a line can appear.
json GuideObj() {
    return Obj("Guide", {}, {{{"type", "LineRenderer"}}, {{"type", "NavmeshPathDraw"}}});
}

// The slab is 0.1 m thick with its centre at -0.05, which puts its upper face at y = 0. It reaches
// 30 m each way, so targets at z = 20 lie on it. Guide and targets sit at y = 0 as well, level
// with the mesh without any ground probe.
json Walkable() {
    return Obj(
        "Ground", {},
        {{{"type", "NavSurface"}, {"size", Vec({60, 0.1f, 60})}, {"center", Vec({0, -0.05f, 0})}}});
}

class Volumes : public ::testing::Test {
  protected:
    test::TestWorld tw;

    void Load(json objects) {
        // The key is stored before the scene loads, so a component that reads it while starting
        // already finds 1.
        tw.store.SetInt(keys::Tutorial, 1);
        tw.Load(json{{"objects", std::move(objects)}}.dump());
        tw.Step();
    }
    // The body jumps to the point without crossing the space between, so it touches only volumes
    // at the place where it lands. The three steps give the contact time to be noticed.
    void MoveTo(const char* path, glm::vec3 p) {
        tw.Obj(path).transform().SetPosition(p);
        tw.Step(3);
    }
    // Reads the live counter of level 0, which falls as goals are counted. It goes through the
    // manager's instance, so it needs a scene with a GameManager.
    int Goals() { return GameManager::instance->levelinfo[0].target; }
};

TEST_F(Volumes, LevelManagerAimsTheRealGuide) {
    Load({Walkable(), Manager(1), GuideObj(), Obj("Level", {}, {}, false), Obj("Path", {0, 0, 20}),
          Body("Dog", {}, "Player")});
    // Nothing in the test sets the destination, so the manager must have done it while starting.
    EXPECT_EQ(tw.Get<NavmeshPathDraw>("Guide").destination.get(), &tw.Obj("Path"));
    // Periodic redraws are 6 or 7 frames apart, so seven steps contain one whichever of the two
    // components started first.
    tw.Step(7);
    EXPECT_GE(tw.Get<LineRenderer>("Guide").positionCount(), 2);
}

// Every entry counts; a body that is not the player's counts nothing.
TEST_F(Volumes, EachEntryIntoTheGoalVolumeCountsAGoal) {
    Load({Manager(5), Obj("Level", {}, {}, false), Obj("Path"), Body("Dog", {}, "Player"),
          Body("Stranger", {0, 0, -5}, "Untagged"), Volume("Goal", {0, 0, 10}, "LevelSuccess")});
    MoveTo("Dog", {0, 0, 10});
    EXPECT_EQ(Goals(), 4);
    tw.Step(30);  // staying inside is one entry
    EXPECT_EQ(Goals(), 4);
    MoveTo("Dog", {0, 0, 0});
    MoveTo("Dog", {0, 0, 10});
    EXPECT_EQ(Goals(), 3);
    // At x = 0.5 with radius 0.4 the body reaches 0.9, inside the half width of 1 m. It is fully
    // in the volume, so only its tag keeps it from counting.
    MoveTo("Stranger", {0.5f, 0, 10});
    EXPECT_EQ(Goals(), 3);
    // Unlike the clearing volume, the goal stays active after use, which is what lets later
    // entries count.
    EXPECT_TRUE(tw.Obj("Goal").activeSelf());
}

// The scene's dogs carry a solid body and a sensor volume at the front: one
// dog is one entry, however many of its colliders touch the goal; contacts
// that end silently (switched off, deactivated) let the next touch count.
TEST_F(Volumes, DogWithABodyAndASensorEntersOnce) {
    json dog = Body("Dog", {}, "Player");
    dog["components"].push_back({{"type", "SphereCollider"},
                                 {"isTrigger", true},
                                 {"radius", 0.3},
                                 {"center", Vec({0, 0, 0.6f})}});
    Load({Manager(9), Obj("Level", {}, {}, false), Obj("Path"), dog,
          Volume("Goal", {0, 0, 10}, "LevelSuccess")});
    SceneObject& d = tw.Obj("Dog");
    auto colliders = d.GetComponents<Collider>();
    ASSERT_EQ(colliders.size(), 2u);
    // The sensor was pushed after the components made by Body, so it is the second collider in the
    // list.
    Collider& sensor = *colliders[1];

    MoveTo("Dog", {0, 0, 8.9f});  // the sensor reaches in, the body not yet
    EXPECT_EQ(Goals(), 8);
    MoveTo("Dog", {0, 0, 10});
    EXPECT_EQ(Goals(), 8);
    // Switching the sensor off and on ends one contact and starts another while the solid sphere
    // stays inside. Counting by collider would take off a goal here.
    sensor.SetEnabled(false);
    tw.Step(3);
    sensor.SetEnabled(true);
    tw.Step(3);
    EXPECT_EQ(Goals(), 8) << "the body never left";

    d.SetActive(false);
    tw.Step(3);
    d.SetActive(true);
    tw.Step(3);
    EXPECT_EQ(Goals(), 7) << "back in the volume: a new entry";

    // The same silent end from the other side: the volume's own collider goes off, and every
    // contact with it ends although the dog has not moved.
    Collider& goal = tw.Get<BoxCollider>("Goal");
    goal.SetEnabled(false);
    tw.Step(3);
    goal.SetEnabled(true);
    tw.Step(3);
    EXPECT_EQ(Goals(), 6);

    // An ordinary exit and entry must still count once after the silent ends. A contact left over
    // from before would make the dog look as if it were still inside, and the count would stay at
    // 6.
    MoveTo("Dog", {0, 0, 0});
    MoveTo("Dog", {0, 0, 10});
    EXPECT_EQ(Goals(), 5);
}

TEST_F(Volumes, GoalVolumeWithoutLevelManagerSaysSo) {
    Load({Body("Dog", {}, "Player"), Volume("Goal", {0, 0, 10}, "LevelSuccess")});
    MoveTo("Dog", {0, 0, 10});
    EXPECT_EQ(tw.console.Count("no GameManager in the scene"), 1);
}

// The guide loses its target but keeps the line; the volume switches off.
TEST_F(Volumes, ClearingVolumeEmptiesTheDestinationAndLeavesTheLine) {
    Load({Walkable(), GuideObj(), Obj("Target", {0, 0, 20}), Body("Dog", {}, "Player"),
          Body("Stranger", {0, 0, -5}, "Untagged"),
          Volume("Clear", {0, 0, 10}, "DisablePlayerWithDestination")});
    auto& guide = tw.Get<NavmeshPathDraw>("Guide");
    guide.UpdateDestination(&tw.Obj("Target"));
    guide.Draw();
    // This is a copy, so the later comparison is against the line as it was before the destination
    // was cleared.
    std::vector<glm::vec3> line = tw.Get<LineRenderer>("Guide").positions;
    ASSERT_GE(line.size(), 2u);

    MoveTo("Stranger", {0, 0, 10});
    EXPECT_TRUE(guide.destination);
    MoveTo("Dog", {0.5f, 0, 10});
    EXPECT_FALSE(guide.destination);
    EXPECT_FALSE(tw.Obj("Clear").activeSelf());
    // One second covers about ten redraw periods of 0.1 s, so a periodic redraw would have had its
    // chance to change the line.
    tw.StepSeconds(1);
    EXPECT_EQ(tw.Get<LineRenderer>("Guide").positions, line);
}

// The cutscene's signal releases the dog at 0.5 s; the cutscene is over at
// 2 s; the panel comes 7 s of game time after the signal, a pause included.
TEST_F(Volumes, EndCutScenePanelComesSevenGameSecondsLater) {
    // The binding names an object, a component on it and an operation, so the cutscene starts the
    // release without the test calling it.
    json signal = {
        {"time", 0.5},
        {"bindings",
         {{{"target", "End"}, {"component", "EndCutScene"}, {"op", "EnableDogMovement"}}}}};
    json end = Obj("End", {},
                   {{{"type", "Cutscene"}, {"duration", 2}, {"signals", {signal}}},
                    {{"type", "EndCutScene"},
                     {"Dog", Ref_("CutDog")},
                     {"UnlockPanel", Ref_("Panel", "Canvas")},
                     {"Dogbarking", Ref_("Bark", "AudioSource")},
                     {"PopupSound", Ref_("Pop", "AudioSource")}}});
    json dog =
        Obj("CutDog", {},
            {{{"type", "GenericTargetMovement"}, {"enabled", false}, {"targets", {Ref_("Far")}}}});
    json panel = Obj("Panel", {}, {{{"type", "Canvas"}, {"enabled", false}}});
    json bark =
        Obj("Bark", {}, {{{"type", "AudioSource"}, {"clip", "bark"}, {"playOnAwake", false}}});
    json pop =
        Obj("Pop", {}, {{{"type", "AudioSource"}, {"clip", "popup"}, {"playOnAwake", false}}});
    Load({end, dog, Obj("Far", {0, 0, 100}), panel, bark, pop});

    auto& mover = tw.Get<GenericTargetMovement>("CutDog");
    while (!mover.enabled() && tw.world.time().time() < 1) tw.Step();
    // The loop gives up after 1 s of game time, so a signal that never fires fails here instead of
    // hanging the test.
    ASSERT_TRUE(mover.enabled());
    double released = tw.world.time().time();
    auto& audio = tw.world.System<AudioSystem>();
    EXPECT_EQ(audio.PlayCount("bark"), 1);

    auto& canvas = tw.Get<Canvas>("Panel");
    // The release came at about 0.5 s, so this reaches about 2.5 s, past the cutscene's end at 2
    // s. The wait for the panel has to outlive the cutscene.
    tw.StepSeconds(2);
    EXPECT_FALSE(tw.Get<Cutscene>("End").playing());
    // With the scale at 0 frames pass but game time stands still. A panel timed in real seconds
    // would come about 4 game seconds after the release and break the lower bound below.
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(3);
    tw.world.time().SetTimeScale(1);
    while (!canvas.enabled() && tw.world.time().time() < released + 8) tw.Step();
    ASSERT_TRUE(canvas.enabled());
    double shown = tw.world.time().time() - released;
    EXPECT_GE(shown, 7 - 1e-6);
    // The panel can only appear on a frame, so up to one and a half frames at 60 fps, 0.025 s, are
    // allowed on top of the 7 s.
    EXPECT_LT(shown, 7 + 1.5 / 60);
    EXPECT_EQ(audio.PlayCount("popup"), 1);
}

TEST_F(Volumes, EndCutSceneWithoutMoverStillShowsThePanel) {
    json end = Obj("End", {},
                   {{{"type", "EndCutScene"},
                     {"Dog", Ref_("CutDog")},
                     {"UnlockPanel", Ref_("Panel", "Canvas")}}});
    Load({end, Obj("CutDog"), Obj("Panel", {}, {{{"type", "Canvas"}, {"enabled", false}}})});
    // There is no cutscene here, so the operation is called by name. The dog has no mover and both
    // sounds are unset, yet the panel must still be scheduled.
    tw.world.CallOp(*tw.Obj("End").GetComponent("EndCutScene"), "EnableDogMovement");
    EXPECT_EQ(tw.console.Count("has no GenericTargetMovement"), 1);
    tw.StepSeconds(7.05);
    EXPECT_TRUE(tw.Get<Canvas>("Panel").enabled());
}

class Tip : public Volumes {
  protected:
    // The recorder is built after the world in the base class and destroyed before it. A test that
    // hands it to the world must take it back before it ends.
    RecordingGui gui{tw.world.time()};
    const GuiItem* Drawn() { return gui.Find(GuiItem::Kind::Texture, "tips/controls"); }
};

TEST_F(Tip, DrawsNearTheBottomRightAndHToggles) {
    // The recorder is set before Load because the step inside Load already draws the first frame.
    tw.world.SetGui(&gui);
    Load({Obj("Tip", {}, {{{"type", "ShowTip"}, {"tip", "tips/controls"}}})});
    ASSERT_TRUE(Drawn());
    // On a 1280 by 720 screen the corner is at (965, 285), and 965 + 320 = 1285.
    EXPECT_EQ(Drawn()->rect, (Rect{1280 - 315, 720 - 435, 320, 282}));  // 5 px past the right edge

    auto& input = tw.world.System<Input>();
    input.SetKey("h", true);
    tw.Step();
    EXPECT_FALSE(Drawn());
    tw.Step(5);  // held: no second toggle
    EXPECT_FALSE(Drawn());
    // Letting go must not toggle either: only the change from up to down counts.
    input.SetKey("h", false);
    tw.Step();
    EXPECT_FALSE(Drawn());
    input.SetKey("h", true);
    tw.Step();
    input.SetKey("h", false);
    ASSERT_TRUE(Drawn());

    // The offsets are taken from the current screen size: 800 - 315 = 485 and 600 - 435 = 165,
    // while the tip keeps its own size.
    gui.SetScreenSize({800, 600});
    tw.Step();
    EXPECT_EQ(Drawn()->rect, (Rect{485, 165, 320, 282}));
    tw.world.SetGui(nullptr);
}

}  // namespace
}  // namespace dog
