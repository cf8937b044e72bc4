// The level manager and the gameplay HUD on a small gameplay scene: fourteen
// levels, four dogs, the HUD's panels and the dog-switch offer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "ads/BannerAd_Show_Hide.h"
#include "ads/MediationManager.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "level/EnableStar.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/Level.h"
#include "level/NavmeshPathDraw.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Input.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "platform/engine/UiSystem.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/locomotion/Locomotion.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// Builds a small gameplay scene as JSON, loads it and drives GameManager and GUIManager through it
// in stepped game time. Scene() joins the level, dog, sound and HUD pieces, whose ids tie the
// references together. Start() stores the mode keys, loads that scene and runs one frame; the keys
// must come first, because the level id is settled during the load. Tests then call operations
// directly, step past a delay and read back active objects, stored keys, ad requests and logged
// events. Scene changes land in empty stub scenes, and a second fixture plays the project's own
// scene files instead.
void RegisterTypes(TypeRegistry& r) {
    RegisterUi(r);
    RegisterMedia(r);
    RegisterPhysics(r);
    RegisterAds(r);
    RegisterFrontEnd(r);
    RegisterLevel(r);
    RegisterLocomotion(r);
}

// ---- The scene ----

json Object(const std::string& id, bool active = true, json components = json::array(),
            json children = json::array()) {
    json o = {{"id", id}, {"active", active}, {"components", std::move(components)}};
    // An object without children gets no "children" entry at all, instead of an empty array.
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

// With playOnAwake off, a source is silent after the load, so a later isPlaying() reflects what a
// test or the code under test did.
json Source(const std::string& id, const std::string& clip = "", float volume = 1) {
    return Object(
        id, true,
        {{{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", false}, {"volume", volume}}});
}

// Ids run from 0 to 13. The same constant sizes the generated scene and the per-level suite at the
// end, so both must keep matching the number of levels.
constexpr int kLevels = 14;
constexpr float kCutScene = 4;  // s, every level's success cutscene

// Level i: root "Lv<i>" (inactive) with Start, Pos, Path, Choice, Obj, Success
// and an alternative ending Alt. Level 3 needs three goals.
json LevelJson(int i) {
    std::string L = "Lv" + std::to_string(i);
    json kids = json::array();
    // These parts are switched on themselves but sit under an inactive root, so they count as
    // active only once the level's root is on.
    for (const char* part : {"Start", "Path", "Obj", "Alt"}) kids.push_back(Object(L + part));
    // Choice and Success are off in their own right too. Seeing one active therefore proves that
    // the code switched on both the root and that part.
    kids.push_back(Object(L + "Choice", false));
    kids.push_back(Object(L + "Success", false));
    json pos = Object(L + "Pos");
    // Each level gets its own spot, for example (30, 0, 5) for level 3, and a turned pose, so a
    // dog placed there can't be mistaken for one left at its own place or at another level's.
    pos["position"] = {10.0 * i, 0, 5};
    pos["rotation"] = {0, 90, 0};
    kids.push_back(pos);
    return Object(L, false, json::array(), kids);
}

// Builds the levelinfo entry for level i. Everything is referred to by object id, which is why
// LevelJson puts the level's name in front of each part. Alt is left out on purpose: a test hands
// it over as a replacement ending.
json LevelInfo(int i) {
    std::string L = "Lv" + std::to_string(i);
    return {{"LevelObject", Ref_(L)},
            {"LevelStartCutScene", Ref_(L + "Start")},
            {"PlayerPos", Ref_(L + "Pos")},
            {"TriggerPath", Ref_(L + "Path")},
            {"ChoiceTrigger", Ref_(L + "Choice")},
            {"target", i == 3 ? 3 : 1},
            {"instruction", "Do level " + std::to_string(i)},
            {"cutSceneTime", kCutScene},
            {"SuccessCutScene", Ref_(L + "Success")},
            {"ChoiceObjects", {Ref_(L + "Obj")}}};
}

// A dog starts inactive, with its controller and input disabled, movement locked and its body
// kinematic and constrained. Each of these has to be undone before the dog can be played, so the
// tests can check every release separately.
json DogJson(int i) {
    std::string D = "Dog" + std::to_string(i);
    json o = Object(D, false,
                    {{{"type", "AnimalController"}, {"enabled", false}, {"LockMovement", true}},
                     {{"type", "AnimalInput"}, {"enabled", false}},
                     {{"type", "Rigidbody"},
                      {"isKinematic", true},
                      {"useGravity", false},
                      {"constraints", 14}}});
    // The row of dogs stands apart from all level positions: dog 2 waits at (-6, 0, -7), while
    // level 2 places its player at (20, 0, 5).
    o["position"] = {-3.0 * i, 0, -7};
    return o;
}

// Assembles the whole scene. The order of the arrays matters: the position in levelinfo is the
// level id and the position in activePlayer is the dog index, so both are filled in the same loops
// that create the objects.
json Scene() {
    json levels = json::array(), info = json::array();
    for (int i = 0; i < kLevels; ++i) {
        levels.push_back(LevelJson(i));
        info.push_back(LevelInfo(i));
    }
    json dogs = json::array(), players = json::array();
    for (int i = 0; i < 4; ++i) {
        dogs.push_back(DogJson(i));
        // The camera is a sibling of its dog, not a child, so switching the dog off doesn't hide
        // it. The code has to switch the pair together, and the tests check both.
        dogs.push_back(Object("Cam" + std::to_string(i), false));
        players.push_back({{"Player", Ref_("Dog" + std::to_string(i))},
                           {"Camera", Ref_("Cam" + std::to_string(i))}});
    }
    // The four sources are children of the sound object and are bound by id. The music source
    // starts at a volume above zero, so a reading of 0 means that something silenced it.
    json sound =
        Object("Sound", true,
               {{{"type", "SoundManager"},
                 {"btnclick", "click"},
                 {"PopUp", "pop"},
                 {"SceneChangeSound", "swoosh"},
                 {"buttonclick", Ref_("Click", "AudioSource")},
                 {"popupsource", Ref_("Pop", "AudioSource")},
                 {"bgsoundsource", Ref_("Music", "AudioSource")},
                 {"SceneChangeSoundSource", Ref_("Swoosh", "AudioSource")}}},
               {Source("Click"), Source("Pop"), Source("Music", "tune", 0.15f), Source("Swoosh")});
    json gm = Object("GM", true,
                     {{{"type", "GameManager"},
                       {"Tutorial", Ref_("Tut")},
                       {"levelinfo", info},
                       {"activePlayer", players},
                       {"Camera", Ref_("Warm")},
                       {"Cameraremovelag", Ref_("Cover")},
                       {"helicoptersound", Ref_("Heli")}}});
    // Traffic and its points start off, so finding them on shows that the confirmed start enabled
    // them.
    json traffic = Object("Traffic", false);
    json points = json::array();
    for (int k = 0; k < 2; ++k) points.push_back(Object("Point" + std::to_string(k), false));
    json hudKids = json::array();
    // All panels start hidden, so a visible one was opened by the code under test.
    for (const char* p : {"StartPanel", "InfoPanel", "PausePanel", "SuccessPanel", "FailedPanel",
                          "Congrats", "Stars", "RaceHud", "Go", "Double"})
        hudKids.push_back(Object(p, false));
    // Next and Enemy start visible for the opposite reason: the tests look for the moment they are
    // hidden.
    hudKids.push_back(Object("Next"));
    hudKids.push_back(Object("Enemy"));
    hudKids.push_back(Object("Controls", true, {{{"type", "Canvas"}}}));
    hudKids.push_back(Object("Minimap", true, {{{"type", "Canvas"}}}));
    // The text is a child of the HUD and not of InfoPanel, so tests reach it as HUD/InfoText and
    // the panel's state doesn't affect it.
    hudKids.push_back(Object("InfoText", true, {{{"type", "Text"}}}));
    hudKids.push_back(Source("Run", "dog_run"));
    // A reference with a second argument binds a component of that object; one without it binds
    // the object itself. The field names must match those that GUIManager reads.
    json gui = {{"type", "GUIManager"},
                {"LevelStartInstruction", Ref_("StartPanel")},
                {"InLevelInstruction", Ref_("InfoPanel")},
                {"Pause", Ref_("PausePanel")},
                {"InlevelInstructionText", Ref_("InfoText", "Text")},
                {"SuccessPanel", Ref_("SuccessPanel")},
                {"FailedPanel", Ref_("FailedPanel")},
                {"Congratulationpanel", Ref_("Congrats")},
                {"Starpanell", Ref_("Stars")},
                {"Controls", Ref_("Controls", "Canvas")},
                {"Minimap", Ref_("Minimap", "Canvas")},
                {"TrafficController", Ref_("Traffic")},
                {"TrafficPoints", {Ref_("Point0"), Ref_("Point1")}},
                {"EnemyCanvas", Ref_("Enemy")},
                {"RaceModeCanvas", Ref_("RaceHud")},
                {"NextButton", Ref_("Next")},
                {"dogrunsound", Ref_("Run", "AudioSource")},
                {"Go", Ref_("Go")},
                {"congratsPanel2x", Ref_("Double")}};
    // Levels, Dogs and Points are plain active containers that give the test paths such as
    // "Levels/Lv3" their first part. Offer and OfferPanel start active, so the reward test can see
    // them go.
    json objects = {
        sound,
        Object("Ads", true, {{{"type", "MediationManager"}}}),
        gm,
        Object("Tut", false),
        Object("Warm", false, json::array(), {Object("Cover")}),
        Source("Heli", "helicopter"),
        Object("Levels", true, json::array(), levels),
        Object("Dogs", true, json::array(), dogs),
        traffic,
        Object("Points", true, json::array(), points),
        Object("HUD", true, {gui}, hudKids),
        Object("Guide", true, {{{"type", "LineRenderer"}}, {{"type", "NavmeshPathDraw"}}}),
        Object("Offer", true, {{{"type", "DogChangeReward"}, {"ChoicePanel", Ref_("OfferPanel")}}}),
        Object("OfferPanel", true)};
    return {{"objects", objects}};
}

// Empty scenes under the names the HUD loads, so a test sees which one came.
struct StubScenes {
    // One folder per process: ctest runs these tests side by side.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("dogsim-level-scenes-" + std::to_string(::getpid()));
    // Runs before the fixture's SceneLibrary is built over the same folder, because base classes
    // are constructed before members. MainScene is included so that a reload gives an empty scene,
    // which can be told from the generated one by its lack of a GM object.
    StubScenes() {
        std::filesystem::create_directories(dir);
        for (const char* name : {"MainScene", "Firstloading", "LevelSelection"})
            std::ofstream(dir / (std::string(name) + ".scene.json")) << R"({"objects": []})";
    }
};

// The defaults describe a player who has finished the tutorial and is in career level 0 with dog
// 0. Tests name only what differs; designated initialisers must follow the declaration order, so
// reordering these members breaks the calls.
struct Keys {
    int tutorial = 1, current = 0, saved = 0, freeRoam = 0, race = 0, dog = 0;
};

// Shared fixture for the generated scene. StubScenes stands first among the scene helpers so that
// its files exist before anything reads them, and every test gets fresh objects through Start().
class Level : public ::testing::Test, protected StubScenes, protected test::TestWorld {
  protected:
    Level() : test::TestWorld(RegisterTypes), lib(dir) {
        world.SetScenes(&lib);
        // This flag is static and outlives a test, so it is reset here; the tutorial test expects
        // to see it turn true.
        BannerAd_Show_Hide::firstbanner = false;
    }

    // Stores the keys, loads the scene (the level id is fixed then) and runs its first frame.
    void Start(const Keys& k) {
        // Every mode key is written on each call, so a case in a loop can't inherit the mode of
        // the case before. The coin total isn't among them, so looping tests compare it with a
        // value taken after Start().
        store.SetInt(keys::Tutorial, k.tutorial);
        store.SetInt(keys::CurrentLevel, k.current);
        store.SetInt(keys::SavedLevel, k.saved);
        store.SetInt(keys::FreeRoamMode, k.freeRoam);
        store.SetInt(keys::RaceMode, k.race);
        store.SetInt(keys::PlayerSelected, k.dog);
        // The generated scene is loaded under the same name as one of the stubs. The scene name
        // alone can't tell whether a reload happened, so tests also ask whether GM still exists.
        Load(Scene().dump(), "MainScene");
        Step();
    }

    // The accessors look their object up by path on each call, so they stay correct after Start()
    // has loaded a new scene; a reference kept from before the load would not.
    GameManager& gm() { return Get<GameManager>("GM"); }
    GUIManager& gui() { return Get<GUIManager>("HUD"); }
    NavmeshPathDraw& guide() { return Get<NavmeshPathDraw>("Guide"); }
    // Takes the parents into account: a part that is on under a switched-off root counts as
    // inactive. It needs an existing object, so destroyed ones are tested with Exists() instead.
    bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
    // Part(3, "Success") for (3, "Success").
    static std::string Part(int level, const char* part) {
        std::string n = std::to_string(level);
        return "Levels/Lv" + n + "/Lv" + n + part;
    }
    bool Exists(std::string_view path) { return world.FindByPath(path) != nullptr; }
    bool ControlsOn() { return Get<Canvas>("HUD/Controls").enabled(); }
    bool MinimapOn() { return Get<Canvas>("HUD/Minimap").enabled(); }
    // Reads the volume, not whether the source plays: the tests treat a volume of 0 as silence.
    float Music() { return Get<AudioSource>("Sound/Music").volume(); }
    float TimeScale() { return world.time().timeScale(); }
    int Coins() { return store.GetInt(keys::TotalScore); }
    int Events(std::string_view name) { return world.System<AnalyticsService>().Count(name); }
    int EventsStartingWith(std::string_view prefix) {
        int n = 0;
        // Each match adds 1, as the bool result converts to an int.
        for (auto& e : world.System<AnalyticsService>().events()) n += e.name.starts_with(prefix);
        return n;
    }
    // Counts requests by operation name, whether or not an ad was shown. Loops that expect exactly
    // one request per case destroy the Ads object between cases so that the counts don't add up.
    int Asked(std::string_view op) { return MediationManager::Instance->RequestCount(op); }
    // Runs an operation and the step that takes its scene load in.
    std::string SceneAfter(void (GUIManager::*op)()) {
        (gui().*op)();
        Step();
        return world.sceneName();
    }

    SceneLibrary lib;
};

// ---------------------------------------------------------------- level id --

TEST_F(Level, LevelIdComesFromTheModeKeysWithFreeRoamFirst) {
    // Free roam 1 and 2 give level 11 whatever the race key says. Free roam 3 falls through to the
    // other keys: with race 2 it gives 13, with race 0 the stored level 4. Race 1 gives 12, races
    // 2 and 3 give 13, and race 4 counts as no race, so the stored level 7 stands.
    const struct {
        int freeRoam, race, current, levelid;
    } cases[] = {
        {0, 0, 3, 3},
        {1, 1, 3, 11},
        {2, 0, 5, 11},
        {3, 0, 4, 4},  // 3 = career level from the
                       // town
        {0, 1, 12, 12},
        {0, 2, 12, 13},
        {0, 3, 12, 13},
        {3, 2, 4, 13},
        {0, 4, 7, 7},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "FreeRoamMode " << c.freeRoam << " RaceMode " << c.race);
        Start({.current = c.current, .freeRoam = c.freeRoam, .race = c.race});
        EXPECT_EQ(gm().levelid, c.levelid);
        EXPECT_EQ(GameManager::instance.get(), &gm());
        EXPECT_TRUE(Active("Levels/Lv" + std::to_string(c.levelid)));
    }
}

// ---------------------------------------------------------------- tutorial --

TEST_F(Level, FirstVisitWarmsUpTheTutorialAndStartsNoLevel) {
    // Level 2 is stored although the tutorial is still open, so the checks at the end have a
    // definite level that must not have started.
    Start({.tutorial = 0, .current = 2});
    EXPECT_TRUE(Active("Tut"));
    EXPECT_TRUE(Active("Warm"));
    EXPECT_TRUE(Active("Warm/Cover"));
    EXPECT_TRUE(Get<AudioSource>("Heli").mute());
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_EQ(Asked("HideBannerAd"), 1);
    EXPECT_FALSE(ControlsOn());

    // The first frame already ran in Start(), so this stops just short of 6 s and the next step
    // crosses it, which pins the switch to a window of 0.2 s.
    StepSeconds(5.9);
    EXPECT_TRUE(Active("Tut"));
    StepSeconds(0.2);  // 6 s: set-up and cover off, helicopter heard
    EXPECT_FALSE(Active("Tut"));
    EXPECT_FALSE(Active("Warm/Cover"));
    EXPECT_TRUE(Active("Warm"));
    EXPECT_FALSE(Get<AudioSource>("Heli").mute());
    StepSeconds(1);  // 7 s: the tutorial again, without the warm-up camera
    EXPECT_TRUE(Active("Tut"));
    EXPECT_FALSE(Active("Warm"));
    EXPECT_FLOAT_EQ(Music(), SoundManager::kMusicVolume);

    // Waits well beyond the last timed step, to show that the level isn't merely late but never
    // starts while the tutorial is open.
    StepSeconds(10);
    EXPECT_FALSE(Active("Levels/Lv2"));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Active("Dogs/Dog" + std::to_string(i)));
    EXPECT_EQ(EventsStartingWith("Level_Start = "), 0);
    EXPECT_EQ(console.Count("Level_Start :"), 0);
}

// ------------------------------------------------------------- level start --

TEST_F(Level, CareerStartLogsOnceAndPlacesTheChosenDog) {
    Start({.current = 3, .dog = 2});
    // Runs on for two seconds so that a start logged on every frame, or a second time after a
    // delay, would push the counts above one.
    StepSeconds(2);
    EXPECT_EQ(Events("Level_Start = 3"), 1);
    EXPECT_EQ(EventsStartingWith("Level_Start = "), 1);
    EXPECT_EQ(console.Count("Level_Start :3"), 1);
    EXPECT_FALSE(Active("Tut"));
    EXPECT_FALSE(Active("Warm"));
    EXPECT_TRUE(Active("Levels/Lv3"));
    EXPECT_TRUE(Active(Part(3, "Choice")));
    EXPECT_FLOAT_EQ(Music(), 0);  // silent until the start is confirmed

    EXPECT_EQ(gm().activedogno, 2);
    EXPECT_TRUE(Active("Dogs/Dog2"));
    EXPECT_TRUE(Active("Dogs/Cam2"));
    EXPECT_FALSE(Active("Dogs/Dog0"));
    EXPECT_TRUE(Get<AnimalController>("Dogs/Dog2").enabled());
    EXPECT_TRUE(Get<AnimalInput>("Dogs/Dog2").enabled());
    const Transform& dog = Obj("Dogs/Dog2").transform();
    const Transform& pos = Obj(Part(3, "Pos")).transform();
    EXPECT_NEAR(glm::distance(dog.position(), pos.position()), 0, 1e-4);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(dog.rotation(), pos.rotation())), 1, 1e-5);
    EXPECT_EQ(guide().destination.get(), &Obj(Part(3, "Path")));
}

// A race switches its level content on and still reads the chosen dog index, but activates no dog
// and no camera from activePlayer, opens no choice trigger and gives the path guide no target.
TEST_F(Level, RaceStartsItsContentButNoCareerDog) {
    Start({.current = 12, .race = 1, .dog = 1});
    EXPECT_EQ(Events("Level_Start = 12"), 1);
    EXPECT_TRUE(Active("Levels/Lv12"));
    EXPECT_EQ(gm().activedogno, 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Active("Dogs/Dog" + std::to_string(i)));
        EXPECT_FALSE(Active("Dogs/Cam" + std::to_string(i)));
    }
    EXPECT_FALSE(Active(Part(12, "Choice")));
    EXPECT_FALSE(guide().destination);
}

TEST_F(Level, FreeRoamLeavesTheDogAndThePathGuideAlone) {
    // The stored level 4 and the free-roam level 11 differ, which lets the test tell which of them
    // is logged and which is activated.
    Start({.current = 4, .freeRoam = 1});
    EXPECT_EQ(Events("Level_Start = 4"), 1);  // the stored level, not the level id
    EXPECT_TRUE(Active("Levels/Lv11"));
    EXPECT_TRUE(Active("Dogs/Dog0"));
    EXPECT_TRUE(Get<AnimalController>("Dogs/Dog0").enabled());
    // Dog 0 is activated where the scene put it; had it been placed as in a career level, it would
    // stand at (110, 0, 5).
    EXPECT_NEAR(glm::distance(Obj("Dogs/Dog0").transform().position(), glm::vec3(0, 0, -7)), 0,
                1e-4);
    EXPECT_FALSE(guide().destination);
}

TEST_F(Level, ADogIndexOrLevelWithoutAnEntryIsLoggedAndPlayGoesOn) {
    // Valid dog indices are 0 to 3. Index 7 falls back to dog 0 with one logged message, so the
    // level still has a playable dog.
    Start({.current = 2, .dog = 7});
    EXPECT_EQ(gm().activedogno, 0);
    EXPECT_TRUE(Active("Dogs/Dog0"));
    EXPECT_EQ(console.Count("\"PlayerSelected\" 7 has no dog"), 1);

    // The entries end at 13, so level 20 has no data. The dog still appears, and a reached goal
    // neither crashes nor pays coins, even after a wait longer than a normal success sequence.
    Start({.current = 20});
    EXPECT_EQ(console.Count("levelinfo has no entry 20"), 1);
    EXPECT_TRUE(Active("Dogs/Dog0"));
    gm().CheckSuccess();
    StepSeconds(10);
    EXPECT_EQ(Coins(), 0);
}

// ---------------------------------------------------------- goals, success --

TEST_F(Level, LevelWithThreeGoalsSucceedsOnTheThirdAfterTwoSecondsAndItsCutScene) {
    Start({.current = 3});
    gui().StartOk();
    // Two of three goals are reached, then 10 s pass. That is longer than the 2 s pause plus the 4
    // s cutscene, so a success begun too early would show up here.
    gm().CheckSuccess();
    gm().CheckSuccess();
    StepSeconds(10);
    EXPECT_TRUE(ControlsOn());
    EXPECT_TRUE(Exists("Dogs/Dog0"));
    EXPECT_FALSE(Active(Part(3, "Success")));
    EXPECT_TRUE(Active("Traffic"));

    gm().CheckSuccess();
    // The HUD goes at once, but the dog stays for another two seconds: it exists at 1.9 s and is
    // gone at 2.1 s, when the success cutscene and the end of the traffic arrive together.
    EXPECT_FALSE(ControlsOn());
    EXPECT_FALSE(Active("HUD/Enemy"));
    StepSeconds(1.9);
    EXPECT_TRUE(Exists("Dogs/Dog0"));
    StepSeconds(0.2);
    EXPECT_FALSE(Exists("Dogs/Dog0"));
    EXPECT_TRUE(Active(Part(3, "Success")));
    EXPECT_FALSE(Active("Traffic"));
    EXPECT_FALSE(Active("Points/Point0"));
    // This reaches 5.9 s after the third goal; the outcome is due at 2 + 4 = 6 s, and the
    // following 0.2 s step crosses it.
    StepSeconds(kCutScene - 0.2);
    EXPECT_FALSE(Active("HUD/Congrats"));
    StepSeconds(0.2);
    EXPECT_TRUE(Active("HUD/Congrats"));
    EXPECT_FALSE(Active("Levels/Lv3"));
    EXPECT_EQ(Coins(), 200);
}

// The success sequence depends on the level id. Levels 0 and 5 remove the dog without the
// two-second pause, and level 5 moreover shows no congratulation and pays nothing when its
// cutscene time is over; level 4 stands for the ordinary case.
TEST_F(Level, LevelsZeroAndFiveSkipThePauseAndFiveLeavesTheOutcomeToItsSwings) {
    const struct {
        int level;
        bool successOutcome;
    } cases[] = {{0, true}, {5, false}, {4, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Start({.current = c.level});
        // The total is carried from case to case, so only the difference is checked.
        int coins = Coins();
        gm().CheckSuccess();
        Step(2);
        EXPECT_EQ(Exists("Dogs/Dog0"), c.level == 4);
        // Adds up to 6.5 s. Without the pause the outcome comes at about 4 s and its
        // congratulation lasts until about 7 s; with the pause these are about 6 s and 9 s. The
        // moment lies inside both spans.
        StepSeconds(2 + kCutScene + 0.5);  // inside the congratulation for both pauses
        // The outcome switches the level content off; level 5's stays on with its cutscene.
        EXPECT_EQ(Active(Part(c.level, "Success")), !c.successOutcome);
        EXPECT_EQ(Active("HUD/Congrats"), c.successOutcome);
        EXPECT_EQ(Coins(), coins + (c.successOutcome ? 200 : 0));
    }
}

TEST_F(Level, AFurtherGoalAfterSuccessRunsTheSequenceAgainWithoutTheDog) {
    Start({.current = 1});
    gm().CheckSuccess();
    // Seven seconds cover the 2 s pause and the 4 s cutscene, so the first award is complete
    // before the second goal is reported.
    StepSeconds(3 + kCutScene);
    EXPECT_EQ(Coins(), 200);
    gm().CheckSuccess();
    StepSeconds(3 + kCutScene);
    // The level needs one goal: the first call brings target to 0 and the second to -1. Both
    // values count as reached, so the coins and the success event come twice, and the dog already
    // being gone doesn't stop the sequence.
    EXPECT_EQ(gm().levelinfo[1].target, -1);
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Events("Level_Success :1"), 2);
}

TEST_F(Level, AChoicesOwnEndingReplacesTheSuccessCutSceneAndEndsTheLevelAtOnce) {
    Start({.current = 3});
    // Hands the level another ending object and its length, which then stand in for the level's
    // own Success object and its 4 s.
    gm().SuccessCutScene(&Obj(Part(3, "Alt")), 1.5f);
    // Switched off here so that finding it on later proves that the success sequence activated it.
    Obj(Part(3, "Alt")).SetActive(false);
    // After this call a single CheckSuccess() ends the level, although level 3 otherwise needs
    // three goals.
    gm().SetTargetNull();
    gm().CheckSuccess();
    StepSeconds(2.1);
    EXPECT_TRUE(Active(Part(3, "Alt")));
    EXPECT_FALSE(Active(Part(3, "Success")));
    // Now 3.4 s after the goal. The congratulation is due at 2 + 1.5 = 3.5 s, so it is still
    // hidden here and visible after the next step.
    StepSeconds(1.3);
    EXPECT_FALSE(Active("HUD/Congrats"));
    StepSeconds(0.2);
    EXPECT_TRUE(Active("HUD/Congrats"));
}

// ------------------------------------------------------- input, reward dog --

TEST_F(Level, UnlockInputReleasesTheMovementLockAndEveryConstraint) {
    Start({.current = 1, .dog = 3});
    gm().UnlockInput();
    EXPECT_FALSE(Get<AnimalController>("Dogs/Dog3").LockMovement);
    EXPECT_EQ(Get<Rigidbody>("Dogs/Dog3").constraints, kFreezeNone);
    // Only the dog being played is released; the others keep their lock.
    EXPECT_TRUE(Get<AnimalController>("Dogs/Dog0").LockMovement);
}

TEST_F(Level, RewardDogSwapsInDogTwoWhereTheOldDogStood) {
    Start({.current = 1});
    // A spot that is neither the level's start nor dog 2's own place, so the new dog can only have
    // got it from the old one.
    Obj("Dogs/Dog0").transform().SetPosition({4, 0, 9});
    // Hides the controls first, so that seeing them at the end shows the swap itself brings them
    // back.
    gui().hideGUI();
    gm().ActiveDogPlayerReward();
    // The swap is delayed: nothing has changed after 0.4 s, and it is complete after 0.6 s.
    StepSeconds(0.4);
    EXPECT_EQ(gm().activedogno, 0);
    StepSeconds(0.2);
    EXPECT_EQ(gm().activedogno, 2);
    EXPECT_TRUE(Active("Dogs/Dog2"));
    EXPECT_TRUE(Active("Dogs/Cam2"));
    EXPECT_FALSE(Active("Dogs/Dog0"));
    EXPECT_FALSE(Active("Dogs/Cam0"));
    EXPECT_NEAR(glm::distance(Obj("Dogs/Dog2").transform().position(), glm::vec3(4, 0, 9)), 0,
                1e-4);
    EXPECT_FALSE(Get<AnimalController>("Dogs/Dog2").LockMovement);
    EXPECT_TRUE(Get<AnimalController>("Dogs/Dog2").enabled());
    EXPECT_TRUE(Get<AnimalInput>("Dogs/Dog2").enabled());
    EXPECT_EQ(Get<Rigidbody>("Dogs/Dog2").constraints, kFreezeNone);
    EXPECT_FALSE(Active("Offer"));
    EXPECT_FALSE(Active("OfferPanel"));
    EXPECT_EQ(guide().destination.get(), &Obj(Part(1, "Path")));
    EXPECT_TRUE(ControlsOn());
}

TEST_F(Level, RewardDogWhileAlreadyPlayingDogTwoKeepsIt) {
    Start({.current = 1, .dog = 2});
    // Calls the swap step directly with the old and the new dog being the same one. Switching the
    // new pair on and the old pair off afterwards would leave the player without a dog and a
    // camera.
    gm().checking();
    EXPECT_TRUE(Active("Dogs/Dog2"));
    EXPECT_TRUE(Active("Dogs/Cam2"));
    EXPECT_EQ(gm().activedogno, 2);
}

TEST_F(Level, RewardDogWithoutAWatchedVideoChangesNothing) {
    Start({.current = 1});
    gm().rewardDog();
    // The request alone must not grant the dog. Two seconds is longer than the swap delay, so a
    // swap begun by mistake would have finished by now.
    StepSeconds(2);
    EXPECT_EQ(Asked("ShowRewardedAd5__TatraDogLevelOne"), 1);
    EXPECT_EQ(gm().activedogno, 0);
    EXPECT_TRUE(Active("Dogs/Dog0"));
    EXPECT_TRUE(Active("Offer"));
    EXPECT_TRUE(Active("OfferPanel"));
}

// ------------------------------------------------------------- HUD: start --

TEST_F(Level, FirstRunHidesTheControlsUntilTheStartIsConfirmed) {
    Start({.current = 1});
    EXPECT_FALSE(ControlsOn());
    EXPECT_FALSE(MinimapOn());
    EXPECT_FALSE(Active("HUD/Enemy"));
    EXPECT_EQ(GUIManager::instance.get(), &gui());
    gui().ShowLevelStartInstruction();
    EXPECT_TRUE(Active("HUD/StartPanel"));
}

TEST_F(Level, StartConfirmationShowsWhatEachModePlaysWith) {
    // Only a career level, including one entered from the town, gets controls, minimap and traffic
    // together. Free roam keeps just the controls, and a race replaces them all with its own HUD.
    const struct {
        const char* mode;
        Keys keys;
        bool controls, minimap, traffic, raceHud;
    } cases[] = {
        {"career", {.current = 2}, true, true, true, false},
        {"career from the town", {.current = 2, .freeRoam = 3}, true, true, true, false},
        {"free roam", {.current = 2, .freeRoam = 2}, true, false, false, false},
        {"race", {.current = 12, .race = 1}, false, false, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Start(c.keys);
        gui().ShowLevelStartInstruction();
        gui().StartOk();
        EXPECT_FALSE(Active("HUD/StartPanel"));
        EXPECT_FALSE(Active(Part(gm().levelid, "Start")));
        // Obj is the entry in the level's ChoiceObjects, so confirming the start also switches
        // those objects off.
        EXPECT_FALSE(Active(Part(gm().levelid, "Obj")));
        EXPECT_FLOAT_EQ(Music(), SoundManager::kMusicVolume);
        EXPECT_EQ(ControlsOn(), c.controls);
        EXPECT_EQ(MinimapOn(), c.minimap);
        EXPECT_EQ(Active("Traffic"), c.traffic);
        EXPECT_EQ(Active("Points/Point1"), c.traffic);
        EXPECT_EQ(Active("HUD/RaceHud"), c.raceHud);
        EXPECT_EQ(Asked("HideNAtiveBannerAd2_levelstart"), 1);
        EXPECT_EQ(Asked("ShowInterstitialAd1__StartOkBtn"), 1);
        world.Destroy(&Obj("Ads"));  // a fresh ad front for the next case
        Step();
    }
}

TEST_F(Level, FreeRoamWithoutAMinimapIsLoggedNotFatal) {
    Start({.freeRoam = 1});
    // Removes the object that free roam would otherwise hide the minimap through. The start must
    // still go on to show the controls and report the loss once.
    world.Destroy(&Obj("HUD/Minimap"));
    Step();
    gui().StartOk();
    EXPECT_TRUE(ControlsOn());
    EXPECT_EQ(console.Count("free roam needs a Minimap"), 1);
}

// ------------------------------------------------------ HUD: pause, info --

TEST_F(Level, PauseAndResumeOutsideARace) {
    Start({.current = 1});
    gui().StartOk();
    gui().PauseGame();
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_TRUE(Active("HUD/PausePanel"));
    EXPECT_FALSE(ControlsOn());
    EXPECT_EQ(Asked("ShowNAtiveBannerAd3_Info_Pause"), 1);
    gui().ResumeGame();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_FALSE(Active("HUD/PausePanel"));
    EXPECT_TRUE(ControlsOn());
    EXPECT_TRUE(MinimapOn());
    EXPECT_FALSE(Active("HUD/Enemy"));  // never shown again
}

// Pausing a race hides its HUD and stops the running sound; resuming brings both back. Go is the
// exception: it was showing before the pause and must not return with the rest.
TEST_F(Level, PauseAndResumeInARaceStopAndRestoreTheRaceHudAndItsRunningSound) {
    Start({.current = 12, .race = 2});
    gui().StartOk();
    Obj("HUD/Go").SetActive(true);
    AudioSource& run = Get<AudioSource>("HUD/Run");
    // Nothing in the scene starts this sound on load, so it is started here to give the pause
    // something to stop.
    run.Play();
    gui().PauseGame();
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_FALSE(Active("HUD/RaceHud"));
    EXPECT_TRUE(Active("HUD/PausePanel"));
    EXPECT_FALSE(run.isPlaying());
    gui().ResumeGame();
    EXPECT_FLOAT_EQ(TimeScale(), 1);
    EXPECT_TRUE(Active("HUD/RaceHud"));
    EXPECT_FALSE(Active("HUD/Go"));
    EXPECT_FALSE(Active("HUD/PausePanel"));
    EXPECT_TRUE(run.isPlaying());
    EXPECT_FALSE(ControlsOn());  // the race has its own HUD
}

// The instruction panel hides the HUD in either mode, but stops time and the running sound only in
// a race. Closing it restores just what the mode had: the race HUD and sound, or the controls.
TEST_F(Level, InLevelInstructionPausesOnlyARace) {
    const struct {
        Keys keys;
        bool race;
    } cases[] = {{{.current = 6}, false}, {{.current = 12, .race = 1}, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.race ? "race" : "career");
        Start(c.keys);
        gui().StartOk();
        AudioSource& run = Get<AudioSource>("HUD/Run");
        if (c.race) run.Play();
        gui().ShowInLevelInstruction();
        EXPECT_TRUE(Active("HUD/InfoPanel"));
        EXPECT_EQ(Get<Text>("HUD/InfoText").text, "Do level " + std::to_string(gm().levelid));
        EXPECT_FLOAT_EQ(TimeScale(), c.race ? 0 : 1);
        EXPECT_FALSE(Active("HUD/RaceHud"));
        EXPECT_FALSE(ControlsOn());
        // Holds in both cases for different reasons: the career case never started the sound,
        // while the race case had it stopped by the panel.
        EXPECT_FALSE(run.isPlaying());
        gui().HideInLevelInstruction();
        EXPECT_FALSE(Active("HUD/InfoPanel"));
        EXPECT_FLOAT_EQ(TimeScale(), 1);
        EXPECT_EQ(Active("HUD/RaceHud"), c.race);
        EXPECT_EQ(ControlsOn(), !c.race);
        EXPECT_EQ(run.isPlaying(), c.race);
        EXPECT_GE(Asked("HideNAtiveBannerAd3_Info_Pause"), 1);
        world.Destroy(&Obj("Ads"));
        Step();
    }
}

// ----------------------------------------------------- HUD: outcomes --

TEST_F(Level, SuccessAwardsCoinsOnceThenCongratulationStarsAndThePanel) {
    Start({.current = 6});
    // A total that isn't zero shows that the award is added, not stored in its place: 50 + 200 =
    // 250.
    store.SetInt(keys::TotalScore, 50);
    gui().ShowSuccess();
    EXPECT_EQ(Coins(), 250);
    EXPECT_EQ(Events("Level_Success :6"), 1);
    EXPECT_FLOAT_EQ(Music(), 0);
    EXPECT_FALSE(Active("Levels/Lv6"));
    EXPECT_TRUE(Active("HUD/Congrats"));
    // The congratulation gives way to the stars at 3 s and the stars to the success panel at 3 + 6
    // = 9 s. The steps look just before and after each change: 2.95 and 3.05 s, then 8.95 and 9.05
    // s.
    StepSeconds(2.95);
    EXPECT_TRUE(Active("HUD/Congrats"));
    StepSeconds(0.1);
    EXPECT_FALSE(Active("HUD/Congrats"));
    EXPECT_TRUE(Active("HUD/Stars"));
    StepSeconds(5.9);
    EXPECT_TRUE(Active("HUD/Stars"));
    EXPECT_FALSE(Active("HUD/SuccessPanel"));
    EXPECT_EQ(Asked("ShowNAtiveBannerAd4_Success"), 0);
    StepSeconds(0.1);
    EXPECT_FALSE(Active("HUD/Stars"));
    EXPECT_TRUE(Active("HUD/SuccessPanel"));
    EXPECT_EQ(Asked("ShowNAtiveBannerAd4_Success"), 1);
    // Read again after all the panels, since a later stage of the sequence could otherwise award
    // the coins a second time.
    EXPECT_EQ(Coins(), 250);
    EXPECT_FLOAT_EQ(TimeScale(), 1);
}

TEST_F(Level, OnlyTheSecondRaceWonHidesTheRaceNext) {
    // RaceMode 2 and 3 both run level 13, so the button has to depend on the mode key and not on
    // the level id: it is hidden for 3 only.
    for (int race : {1, 2, 3}) {
        SCOPED_TRACE(race);
        Start({.current = 12, .race = race});
        gui().ShowSuccess();
        EXPECT_EQ(Active("HUD/Next"), race != 3);
    }
}

TEST_F(Level, FailureLogsShowsItsPanelAndStopsTimeWithoutWritingAnyKey) {
    Start({.current = 7});
    gui().StartOk();
    // Taken after the start is confirmed, so that only writes made by LevelFailed() can cause a
    // difference. The entries are compared by position, which also relies on the list keeping its
    // order.
    auto before = store.List();
    gui().LevelFailed();
    EXPECT_EQ(Events("Level_Failed = 7"), 1);
    EXPECT_TRUE(Active("HUD/FailedPanel"));
    EXPECT_FALSE(ControlsOn());
    EXPECT_FLOAT_EQ(TimeScale(), 0);
    EXPECT_EQ(Asked("ShowNAtiveBannerAd4_Failed"), 1);
    EXPECT_EQ(store.List().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(store.List()[i].value, before[i].value);
}

TEST_F(Level, CareerProgressMovesOnAndUnlocksOnlyFromTheNewestLevel) {
    using Op = void (GUIManager::*)();
    // Only a career level without free roam or race moves on. The current level always rises by
    // one, the saved one only when the two were equal: 3 and 3 become 4 and 4, but 1 and 5 become
    // 2 and 5. Other modes leave both keys as they were, and the button alone decides the scene.
    const struct {
        const char* what;
        Keys keys;
        Op op;
        int current, saved;
        const char* scene;
    } cases[] = {
        {"newest level, Next",
         {.current = 3, .saved = 3},
         &GUIManager::NextLevelSuccess,
         4,
         4,
         "LevelSelection"},
        {"replay, Home",
         {.current = 1, .saved = 5},
         &GUIManager::HomeSuccess,
         2,
         5,
         "Firstloading"},
        {"newest level, Home",
         {.current = 0, .saved = 0},
         &GUIManager::HomeSuccess,
         1,
         1,
         "Firstloading"},
        {"last level, Next",
         {.current = 10, .saved = 10},
         &GUIManager::NextLevelSuccess,
         11,
         11,
         "LevelSelection"},
        {"free roam, Home",
         {.current = 3, .saved = 3, .freeRoam = 1},
         &GUIManager::HomeSuccess,
         3,
         3,
         "Firstloading"},
        {"town level, Home",
         {.current = 3, .saved = 3, .freeRoam = 3},
         &GUIManager::HomeSuccess,
         3,
         3,
         "Firstloading"},
        {"race, Home",
         {.current = 12, .saved = 3, .race = 1},
         &GUIManager::HomeSuccess,
         12,
         3,
         "Firstloading"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.keys);
        gui().ShowSuccess();
        EXPECT_EQ(SceneAfter(c.op), c.scene);
        EXPECT_EQ(GameData::GetCurrentLevel(store), c.current);
        EXPECT_EQ(store.GetInt(keys::SavedLevel), c.saved);
        // ShowSuccess() had set the music to 0, so leaving must restore it. The stub scene is
        // empty, so this lookup also depends on the Sound object outliving the scene change.
        EXPECT_FLOAT_EQ(Music(), SoundManager::kMusicVolume);
    }
}

TEST_F(Level, NextInFreeRoamAndRacesGoesRoundOnceAndThenDoesNothing) {
    // Free roam 1 and 3 both move to 2 and reload, and race 1 moves to 2. From free roam 2, races
    // 2 and 3, or career mode, the button changes no key and loads nothing.
    const struct {
        int freeRoam, race;
        bool reloads;
        int freeRoamAfter, raceAfter;
    } cases[] = {
        {1, 0, true, 2, 0},  {3, 0, true, 2, 0},  {2, 0, false, 2, 0}, {0, 1, true, 0, 2},
        {0, 2, false, 0, 2}, {0, 3, false, 0, 3}, {0, 0, false, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "FreeRoamMode " << c.freeRoam << " RaceMode " << c.race);
        Start({.current = 2, .freeRoam = c.freeRoam, .race = c.race});
        std::string scene = SceneAfter(&GUIManager::NxtbtnsuccessFreeRoam);
        // The scene name is "MainScene" either way; the loss of GM is what shows that the empty
        // stub was really loaded.
        EXPECT_EQ(scene == "MainScene" && !Exists("GM"), c.reloads);
        EXPECT_EQ(store.GetInt(keys::FreeRoamMode), c.freeRoamAfter);
        EXPECT_EQ(store.GetInt(keys::RaceMode), c.raceAfter);
        EXPECT_EQ(GameData::GetCurrentLevel(store), 2);
    }
}

TEST_F(Level, LeavingButtonsRestoreTimeAndMusicExceptTheLevelScreensOwn) {
    using Op = void (GUIManager::*)();
    // The music is still silent from the level start, as no case confirms it. RestartPause leaves
    // it so, while the other three raise it. NextLevel is the one that leaves time stopped.
    const struct {
        const char* what;
        Op op;
        const char* scene;
        float timeScale;
        bool music;
    } cases[] = {
        {"RestartPause", &GUIManager::RestartPause, "MainScene", 1, false},
        {"RestartSuccess", &GUIManager::RestartSuccess, "MainScene", 1, true},
        {"Home", &GUIManager::Home, "Firstloading", 1, true},
        {"NextLevel", &GUIManager::NextLevel, "LevelSelection", 0, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start({.current = 5});
        // Stops time first, so a time scale of 1 afterwards shows that the button restored it.
        gui().PauseGame();
        EXPECT_EQ(SceneAfter(c.op), c.scene);
        EXPECT_FLOAT_EQ(TimeScale(), c.timeScale);
        EXPECT_FLOAT_EQ(Music(), c.music ? SoundManager::kMusicVolume : 0);
        // The time scale survives a scene load, as the NextLevel case shows, so it is put back
        // before another case starts.
        world.time().SetTimeScale(1);
    }
    EXPECT_EQ(Asked("ShowInterstitialAd2__NextLvlBtn"), 1);
}

// ------------------------------------------------ HUD: videos, tutorial --

TEST_F(Level, DoubleCoinsPaysOnlyForAWatchedVideoAndOnlyWithItsPanel) {
    Start({.current = 1});
    gui().Play2XCoins();
    // Time passes with the video requested but no reward earned, so neither coins nor panel may
    // appear.
    StepSeconds(2);
    EXPECT_EQ(Asked("HideNAtiveBannerAd5_Success"), 1);
    EXPECT_EQ(Asked("ShowRewardedAd2__2XCoins"), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Active("HUD/Double"));

    gui().ShowCongrats();  // what the ad front runs for an earned reward
    EXPECT_TRUE(Active("HUD/Double"));
    EXPECT_EQ(Coins(), 200);
    // With no panel assigned, ShowCongrats() also skips the payment, so the total stays at 200.
    gui().congratsPanel2x = nullptr;
    gui().ShowCongrats();
    EXPECT_EQ(Coins(), 200);
}

TEST_F(Level, TutorialCompletionAndTheDogOfferFinishTheTutorial) {
    Start({.tutorial = 0});
    gui().WatchVideoForGerman();
    // Asking for the video doesn't finish the tutorial; the key changes and the scene reloads only
    // when reward() runs.
    StepSeconds(1);
    EXPECT_EQ(Asked("ShowRewardedAd4__ShehperdTutorial"), 1);
    EXPECT_EQ(store.GetInt(keys::Tutorial), 0);
    EXPECT_TRUE(Exists("GM"));

    gui().reward();  // the dog offer's reward
    EXPECT_EQ(store.GetInt(keys::Tutorial), 1);
    EXPECT_EQ(store.GetInt(keys::PlayerSelected), 1);
    Step();
    EXPECT_FALSE(Exists("GM"));  // the stub scene came in

    // Writes the tutorial key back to 0 and brings the generated scene in again, so the second way
    // of finishing starts from the same state as the first.
    Start({.tutorial = 0});
    EXPECT_EQ(SceneAfter(&GUIManager::TutorialComplete), "MainScene");
    EXPECT_EQ(store.GetInt(keys::Tutorial), 1);
    EXPECT_EQ(Events("Tutorial_Completed"), 1);
    EXPECT_TRUE(BannerAd_Show_Hide::firstbanner);
}

TEST_F(Level, EnableStarShowsItsStars) {
    Start({.current = 1});
    SceneObject& panel = Obj("HUD/Stars");
    auto& star = panel.AddComponent<EnableStar>();
    SceneObject& stars = world.CreateObject("StarImages", &panel);
    stars.SetActive(false);
    star.Stars = &stars;
    star.OnEnableStar();
    // The parent panel is itself hidden, so the object's own flag is read; the state in the
    // hierarchy would be false regardless.
    EXPECT_TRUE(stars.activeSelf());
    star.Stars = nullptr;
    star.OnEnableStar();  // empty: nothing
}

// ---------------------------------------------------- the shipped scene --

class ShippedMainScene : public ::testing::Test, protected test::TestWorld {
  protected:
    // Points the world at the scene folder in the source tree. The library is a member with its
    // own initialiser, so it is ready before this body runs.
    ShippedMainScene() { world.SetScenes(&lib); }
    SceneLibrary lib{SourceDir() + "/scenes"};

    // Seconds until `path` is active, at most `limit`; -1 if it never is.
    double Until(std::string_view path, double limit) {
        // Looks before it steps, so something already active gives 0. The -1 on a timeout fails
        // the callers' lower bounds, so they need no separate check for it.
        for (double t = 0; t <= limit; t += kFrame) {
            if (Obj(path).activeInHierarchy()) return t;
            Step();
        }
        return -1;
    }
};

// One case per level, so each loads and plays the whole scene on its own.
class EveryShippedLevel : public ShippedMainScene, public ::testing::WithParamInterface<int> {};

TEST_P(EveryShippedLevel, PlaysFromItsOpeningToItsOutcome) {
    const int id = GetParam();
    // Clears the store so that the coin checks below can expect exact totals of 0 or 200.
    store.DeleteAll();
    store.SetInt(keys::Tutorial, 1);
    // The reverse of the level id rule: ids 0 to 10 come from the stored level, 11 from free roam,
    // 12 from race 1 and 13 from race 2.
    store.SetInt(keys::FreeRoamMode, id == 11 ? 1 : 0);
    store.SetInt(keys::RaceMode, id == 12 ? 1 : id == 13 ? 2 : 0);
    // For ids above 10 the stored level is 12, so cases 11 and 13 pass only if the mode keys take
    // precedence over it.
    GameData::SetCurrentLevel(store, id <= 10 ? id : 12);
    ASSERT_TRUE(world.LoadSceneNow("MainScene"));
    GameManager& gm = *GameManager::instance;
    ASSERT_EQ(gm.levelid, id);
    ASSERT_EQ(gm.levelinfo.size(), 14u);
    ASSERT_EQ(gm.activePlayer.size(), 4u);
    // A reference into the manager's own list, so it shows the changes that CheckSuccess() makes
    // to the target.
    LevelData& level = gm.levelinfo[id];
    ASSERT_TRUE(level.LevelObject && level.PlayerPos && level.TriggerPath && level.SuccessCutScene);
    EXPECT_GE(level.target, 1);
    EXPECT_GT(level.cutSceneTime, 0);
    EXPECT_FALSE(level.instruction.empty());

    // The opening cutscene opens the start instruction; a first free-roam
    // visit plays its 28.5 s town intro first.
    double opened = Until("HUD/LevelStartInstruction", id == 11 ? 30 : 10);
    // The lower bound rejects both the -1 of a timeout and a panel that is open from the very
    // beginning, without its cutscene.
    EXPECT_GT(opened, 1);
    GUIManager::instance->StartOk();
    // The number of goals is copied before the loop, because each call lowers level.target while
    // it runs.
    for (int goals = level.target; goals > 0; --goals) gm.CheckSuccess();
    if (id == 5) {
        // Level 5 has no pause before its cutscene, so one second more than the cutscene's length
        // is enough to show that no outcome follows it.
        StepSeconds(level.cutSceneTime + 1);
        EXPECT_TRUE(level.SuccessCutScene->activeInHierarchy());
        EXPECT_EQ(store.GetInt(keys::TotalScore), 0);
    } else {
        // The limit allows for the 2 s pause and a second to spare. The lower bound leaves the
        // pause out, because level 0 goes straight to its cutscene, and takes off 0.1 s for frame
        // rounding.
        EXPECT_GT(Until("HUD/Congratulationpanel", 2 + level.cutSceneTime + 1),
                  level.cutSceneTime - 0.1);
        EXPECT_EQ(store.GetInt(keys::TotalScore), 200);
        // Counted from the congratulation: 3 s of it and 6 s of stars make 9 s, less 0.1 s of
        // tolerance.
        EXPECT_GT(Until("HUD/SuccessPanel", 10), 8.9);
    }
}

// The upper end of Range is exclusive, so this makes ids 0 to 13. The name generator labels the
// cases by level, such as Level5.
INSTANTIATE_TEST_SUITE_P(Levels, EveryShippedLevel, ::testing::Range(0, kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The desktop keys in play, as a player presses them: Escape pauses and
// resumes, Space jumps.
TEST_F(ShippedMainScene, EscapePausesAndResumesAndSpaceJumps) {
    store.SetInt(keys::Tutorial, 1);
    ASSERT_TRUE(world.LoadSceneNow("MainScene"));
    ASSERT_GT(Until("HUD/LevelStartInstruction", 10), 0);
    // Confirms the start through the button in the UI instead of calling StartOk(), so the
    // button's own wiring is tested as well.
    ASSERT_EQ(world.System<UiSystem>().Tap(Obj("HUD/LevelStartInstruction/OK")), "");
    Step();
    Input& input = world.System<Input>();
    // Holds the key for one frame and releases it for another. Without the frame in between, the
    // second Escape would look like the first one still held down.
    auto press = [&](const char* key) {
        input.SetKey(key, true);
        Step();
        input.SetKey(key, false);
        Step();
    };
    press("escape");
    EXPECT_TRUE(Obj("HUD/PausePanel").activeInHierarchy());
    EXPECT_EQ(world.time().timeScale(), 0);
    press("escape");
    EXPECT_FALSE(Obj("HUD/PausePanel").activeInHierarchy());
    EXPECT_EQ(world.time().timeScale(), 1);
    // Sent only after the second Escape has set time running again, because the jump shows in the
    // animator's state and the game is stopped while paused.
    press("space");
    EXPECT_EQ(Get<Animator>("Dogs/Dog0").currentState(), "Jump");
}

}  // namespace
}  // namespace dog
