// Moral choices and the reward-dog switch on a small gameplay scene: every
// level has a decision point, three scenarios with their paths and endings,
// a choice panel and a dog-switch offer; four dogs stand on solid ground.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "ads/AdTestWorld.h"
#include "ads/MediationManager.h"
#include "characters/DogController.h"
#include "front_end/GameData.h"
#include "level/ChoiceSystem.h"
#include "level/DogChangeReward.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/GenericCutSceneChoice.h"
#include "level/NavmeshPathDraw.h"
#include "platform/ads/AdStage.h"
#include "platform/ads/AdsConfig.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

// The scene builders loop over this count, so the manager's level list, the choice list and the
// panel's sprites and texts all have 14 entries, and one index means the same level in each of
// them.
constexpr int kLevels = 14;
// Kept different from the level's own cutSceneTime of 4, so a test can tell whether the choice's
// ending has replaced the level's.
constexpr float kEndTime = 2;  // s, every choice's own ending

// Goals left in each level when its choice is made; 5, 7 and 8 have one.
int Target(int level) {
    // Counts above one separate ending a level from merely scoring a goal: level 3 starts at 3, so
    // only a choice that clears everything brings it to zero.
    return level == 3 ? 3 : level == 0 ? 2 : 1;
}
// Level 2 offers only its free choice.
int TotalChoice(int level) {
    return level == 2 ? 1 : 3;
}

std::string L(int level) {
    return "Lv" + std::to_string(level);
}

// Ids carry the level prefix, such as "Lv3Trigger", because references elsewhere in the scene find
// objects by id and so need them unique. The level and its trigger start inactive; the game has to
// switch them on for the level being played.
json LevelJson(int i) {
    const std::string l = L(i);
    json kids = {Obj(l + "Pos", {0, 0, 0}), Obj(l + "Path", {0, 0, 20}),
                 Obj(l + "Success", {}, json::array(), false),
                 Obj(l + "Trigger", {0, 0, 5},
                     {BoxTrigger({4, 2, 1}),
                      {{"type", "PlayerDetectForChoice"}, {"ChoicePanel", Ref_("Panel")}}},
                     false)};
    // Each choice gets its own scenario, path target and ending. The path targets stand apart at x
    // = 0, 4 and 8.
    for (int c = 0; c < 3; ++c) {
        const std::string n = std::to_string(c);
        kids.push_back(Obj(l + "Scen" + n, {}, json::array(), false));
        kids.push_back(Obj(l + "CPath" + n, {c * 4.0f, 0, 12}));
        kids.push_back(Obj(l + "End" + n, {}, json::array(), false));
    }
    return Obj(l, {}, json::array(), false, kids);
}

// The target and SuccessCutScene given here are starting values. Choices change them on the live
// level, which is how the tests see an outcome.
json LevelInfo(int i) {
    const std::string l = L(i);
    return {{"LevelObject", Ref_(l)},
            {"PlayerPos", Ref_(l + "Pos")},
            {"TriggerPath", Ref_(l + "Path")},
            {"ChoiceTrigger", Ref_(l + "Trigger")},
            {"target", Target(i)},
            {"TotalChoice", TotalChoice(i)},
            {"cutSceneTime", 4.0},
            {"SuccessCutScene", Ref_(l + "Success")}};
}

// Every level gets three entries, even level 2 with a TotalChoice of 1, so the length of this list
// is not what limits that level's buttons.
json ChooseJson(int i) {
    json data = json::array();
    for (int c = 0; c < 3; ++c) {
        const std::string n = std::to_string(c);
        data.push_back({{"Choice", Ref_(L(i) + "Scen" + n)},
                        {"ChoicePath", Ref_(L(i) + "CPath" + n)},
                        {"EndCutScene", Ref_(L(i) + "End" + n)},
                        {"time", kEndTime}});
    }
    return {{"choosedata", data}};
}

// A dog starts inactive, with its controller and input disabled and its movement locked, so
// whatever control a test sees was given by the game. The dogs stand at x = 0, -3, -6 and -9,
// clear of each other.
json DogJson(int i) {
    const std::string d = "Dog" + std::to_string(i);
    return {{"id", d},
            {"name", d},
            {"tag", "Player"},
            {"active", false},
            {"position", Vec({-3.0f * i, 0, -7})},
            {"components",
             {{{"type", "Rigidbody"}, {"mass", 40}, {"constraints", 112}},
              {{"type", "CapsuleCollider"},
               {"radius", 0.3},
               {"height", 1.2},
               {"direction", 2},
               {"center", Vec({0, 0.3f, 0})}},
              {{"type", "AnimalController"}, {"enabled", false}, {"LockMovement", true}},
              {{"type", "AnimalInput"}, {"enabled", false}},
              {{"type", "DogController"}, {"jumpCenter", Vec({0, 0.5f, 0.3f})}}}},
            {"children",
             {Obj(d + "Guide", {}, {{{"type", "LineRenderer"}}, {{"type", "NavmeshPathDraw"}}})}}};
}

// The click binding reaches the choice system by object id, component type and operation name, so
// these strings must match the "Choices" object built in Scene(). Button c passes c as the choice
// number. It starts inactive and appears only when the panel shows it.
json ButtonJson(int c) {
    const std::string n = "Btn" + std::to_string(c);
    return Obj(n, {},
               {{{"type", "RectTransform"}},
                {{"type", "Image"}},
                {{"type", "Button"},
                 {"onClick",
                  {{{"target", "Choices"},
                    {"component", "ChoiceSystem"},
                    {"op", "StartAccordingToChoice"},
                    {"arg", c}}}}}},
               false, {Obj(n + "Label", {}, {{{"type", "RectTransform"}}, {{"type", "Text"}}})});
}

json Scene() {
    json levels = json::array(), info = json::array(), choose = json::array(),
         looks = json::array(), texts = json::array();
    for (int i = 0; i < kLevels; ++i) {
        levels.push_back(LevelJson(i));
        info.push_back(LevelInfo(i));
        choose.push_back(ChooseJson(i));
        json sprites = json::array(), labels = json::array();
        // The level and choice numbers are written into each string, such as "choice_3_1" and
        // "Level 3 way 1", so a wrong index shows up directly in a failed comparison.
        for (int c = 0; c < 3; ++c) {
            sprites.push_back("choice_" + std::to_string(i) + "_" + std::to_string(c));
            labels.push_back("Level " + std::to_string(i) + " way " + std::to_string(c));
        }
        looks.push_back({{"Choiceimages", sprites}, {"Choicelabels", labels}});
        texts.push_back("What now in level " + std::to_string(i) + "?");
    }
    json dogs = json::array(), players = json::array();
    // Dog and camera n share entry n of activePlayer, so the selected dog number and activedogno
    // index the same pair.
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        dogs.push_back(DogJson(i));
        dogs.push_back(Obj("Cam" + n, {}, json::array(), false));
        players.push_back({{"Player", Ref_("Dog" + n)}, {"Camera", Ref_("Cam" + n)}});
    }
    // Buttons 1 and 2 are also handed to ChoicesBtnActive as the video buttons. Button 0 is left
    // out and stays usable whatever the videos do.
    json panel = Obj("Panel", {},
                     {{{"type", "RectTransform"}},
                      {{"type", "EnableChoiceBtns"},
                       {"ChoiceBtns", {Ref_("Btn0"), Ref_("Btn1"), Ref_("Btn2")}},
                       {"ChoiceSprites", looks},
                       {"Instruction", texts},
                       {"Instruc", Ref_("PanelText", "Text")}},
                      {{"type", "ChoicesBtnActive"},
                       {"ChoiceAd", Ref_("Btn1", "Button")},
                       {"ChoiceAdSecond", Ref_("Btn2", "Button")}}},
                     false,
                     {ButtonJson(0), ButtonJson(1), ButtonJson(2),
                      Obj("PanelText", {}, {{{"type", "RectTransform"}}, {{"type", "Text"}}})});
    json hud = Obj(
        "HUD", {},
        {{{"type", "GUIManager"},
          {"Controls", Ref_("Controls", "Canvas")},
          {"Minimap", Ref_("Minimap", "Canvas")}}},
        true,
        {Obj("Controls", {}, {{{"type", "Canvas"}}}), Obj("Minimap", {}, {{{"type", "Canvas"}}}),
         panel, Obj("OfferPanel", {}, json::array(), false)});
    // The ground box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height the
    // dogs are placed at. The offer stands at x = 6, aside from the decision points on x = 0, so
    // visiting one does not set off the other.
    json objects = {
        Obj("Ads", {}, {{{"type", "MediationManager"}}}),
        Obj("GM", {}, {{{"type", "GameManager"}, {"levelinfo", info}, {"activePlayer", players}}}),
        Obj("Choices", {}, {{{"type", "ChoiceSystem"}, {"choice", choose}}}),
        Obj("Ground", {0, -0.5f, 0}, {{{"type", "BoxCollider"}, {"size", Vec({200, 1, 200})}}}),
        Obj("Levels", {}, json::array(), true, levels),
        Obj("Dogs", {}, json::array(), true, dogs),
        hud,
        Obj("Offer", {6, 0, 0},
            {BoxTrigger({2, 2, 2}),
             {{"type", "DogChangeReward"}, {"ChoicePanel", Ref_("OfferPanel")}}})};
    return {{"objects", objects}};
}

// An ad network that answers at once and pays a video after 2 s of watching.
std::string AdsConfigText() {
    return ConfigText(0.1, 2);
}

// The scene also as "MainScene" on disk, so a reload can be asked for by name.
struct SceneDir {
    // The process id keeps test processes running side by side from writing to the same folder.
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("dogsim-choice-scenes-" + std::to_string(::getpid()));
    SceneDir() {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "MainScene.scene.json") << Scene().dump();
    }
};

// The flags are static, so they survive scene loads and even the fixture. That is why the fixture
// clears them both before and after each test.
void SetReady(bool on) {
    for (bool* flag : {&MediationManager::fish, &MediationManager::Run, &MediationManager::NewBall,
                       &MediationManager::GiveBall, &MediationManager::Swings,
                       &MediationManager::Ambulance, &MediationManager::Houses})
        *flag = on;
}

// The base order matters: SceneDir comes first, so the scene file is on disk before the world and
// the scene library are built. Tests call Start to load a visit, ReachChoice to open the panel,
// then press a button or call the choice system and read the live level through the helpers.
class Choice : public ::testing::Test, protected SceneDir, protected TestWorld {
  protected:
    Choice() : lib(dir) {
        world.SetScenes(&lib);
        SetReady(false);
    }
    ~Choice() override { SetReady(false); }

    // The level and dog are stored before the load because the new scene reads them while it
    // starts. Each call builds the scene afresh, so object references taken before it must not be
    // used afterwards.
    void Start(int level, int dog = 0) {
        store.SetInt(keys::Tutorial, 1);
        store.SetInt(keys::CurrentLevel, level);
        store.SetInt(keys::PlayerSelected, dog);
        world.LoadScene("MainScene");
        Step(2);
    }
    // Walks the dog into the level's decision point.
    void ReachChoice(int level, int dog = 0) {
        // Moving the dog straight onto the trigger stands in for walking; the steps let physics
        // report the contact and the trigger respond.
        Obj(Dogs(dog)).transform().SetPosition(Part(level, "Trigger").transform().position());
        Step(2);
    }

    static std::string Dogs(int i) { return "Dogs/Dog" + std::to_string(i); }
    // Part(3, "Trigger") resolves to "Levels/Lv3/Lv3Trigger".
    SceneObject& Part(int level, const std::string& part) {
        return Obj("Levels/" + L(level) + "/" + L(level) + part);
    }
    bool Active(std::string_view path) { return Obj(path).activeInHierarchy(); }
    GameManager& gm() { return Get<GameManager>("GM"); }
    ChoiceSystem& choices() { return Get<ChoiceSystem>("Choices"); }
    Button& Btn(int c) { return Get<Button>("HUD/Panel/Btn" + std::to_string(c)); }
    bool ControlsOn() { return Get<Canvas>("HUD/Controls").enabled(); }
    // Inside the fixture this name hides the free Target(int), so tests read the goals left in the
    // running level, not the number the scene was built with.
    int Target() { return gm().CurrentLevel()->target; }
    int Asked(std::string_view op) { return MediationManager::Instance->RequestCount(op); }
    // Null when there is no guide or when it has no destination, so comparing the result with a
    // path object needs no extra check.
    SceneObject* Guide() {
        NavmeshPathDraw* g = NavmeshPathDraw::instance.get();
        return g ? g->destination.get() : nullptr;
    }
    // Live dogs the player steers.
    std::vector<SceneObject*> Controlled() {
        std::vector<SceneObject*> out;
        // The tag alone matches any dog; an enabled AnimalInput is what marks the one being
        // steered.
        for (SceneObject* o : world.FindAllWithTag("Player"))
            if (auto* in = o->GetComponent<AnimalInput>(); in && in->enabled()) out.push_back(o);
        return out;
    }

    SceneLibrary lib;
};

// ------------------------------------------------------- the decision point --

TEST_F(Choice, DecisionPointHoldsTheDogAndOpensThePanelOnce) {
    Start(3);
    ASSERT_TRUE(Active("Levels/Lv3/Lv3Trigger"));
    ReachChoice(3);
    auto& body = Get<Rigidbody>(Dogs(0));
    // Masking checks the position bits apart from the rotation bits, as both groups must be set at
    // once.
    EXPECT_EQ(body.constraints & kFreezePosition, kFreezePosition);
    EXPECT_EQ(body.constraints & kFreezeRotation, kFreezeRotation) << "it keeps standing";
    // The hold comes from the body's constraints, not from the controller's movement lock.
    EXPECT_FALSE(Get<AnimalController>(Dogs(0)).LockMovement);
    EXPECT_TRUE(Active("HUD/Panel"));
    EXPECT_FALSE(Active("Levels/Lv3/Lv3Trigger"));
    EXPECT_FALSE(ControlsOn());

    // Closed and walked through again: no second offer.
    Obj("HUD/Panel").SetActive(false);
    // Moving far away first makes the next visit a fresh entry instead of a continued stay.
    Obj(Dogs(0)).transform().SetPosition({120, 0, 0});
    Step(2);
    ReachChoice(3);
    EXPECT_FALSE(Active("HUD/Panel"));
}

TEST_F(Choice, PanelShowsTheLevelsButtonsLabelsAndInstruction) {
    const struct {
        int level;
        int shown;  // buttons
    } cases[] = {{0, 3}, {2, 1}, {8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Start(c.level);
        ReachChoice(c.level);
        for (int b = 0; b < 3; ++b) {
            const std::string path = "HUD/Panel/Btn" + std::to_string(b);
            EXPECT_EQ(Active(path), b < c.shown) << b;
            // Hidden buttons are checked only for being hidden; their label and sprite do not
            // matter.
            if (b >= c.shown) continue;
            const std::string way =
                "Level " + std::to_string(c.level) + " way " + std::to_string(b);
            EXPECT_EQ(Get<Text>(path + "/Btn" + std::to_string(b) + "Label").text, way);
            EXPECT_EQ(Get<Image>(path).sprite,
                      "choice_" + std::to_string(c.level) + "_" + std::to_string(b));
        }
        EXPECT_EQ(Get<Text>("HUD/Panel/PanelText").text,
                  "What now in level " + std::to_string(c.level) + "?");
    }
}

TEST_F(Choice, VideoButtonsAnswerOnlyWhileTheLevelsOwnVideoIsReady) {
    // Rows with another level's flag, such as level 3 with fish, prove that a ready video counts
    // only for the level it belongs to.
    const struct {
        int level;
        bool* flag;  // set ready before the panel opens; null: none
        bool answer;
    } cases[] = {
        {0, &MediationManager::fish, true},
        {0, nullptr, false},
        {3, &MediationManager::NewBall, true},
        {3, &MediationManager::fish, false},
        {7, &MediationManager::Ambulance, true},
        {8, &MediationManager::Ambulance, false},
        {2, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Without this, the second row would still see the fish flag set by the first and its
        // buttons would answer.
        SetReady(false);
        if (c.flag) *c.flag = true;
        Start(c.level);
        ReachChoice(c.level);
        EXPECT_EQ(Btn(1).interactable, c.answer);
        EXPECT_EQ(Btn(2).interactable, c.answer);
        EXPECT_TRUE(Btn(0).interactable);
    }
    // Level 2 (no video): nothing answers even with every video ready.
    SetReady(true);
    Start(2);
    ReachChoice(2);
    EXPECT_FALSE(Btn(1).interactable);
    EXPECT_FALSE(Btn(2).interactable);
}

// -------------------------------------------------------------- outcomes --

TEST_F(Choice, FreeChoiceContinuesInItsScenarioOrEndsLevelsFiveSevenAndEight) {
    // Levels 5, 7 and 8 end at once on the free choice; the other rows carry on in scenario 0 with
    // their goals untouched.
    const struct {
        int level;
        bool ends;
    } cases[] = {{0, false}, {1, false}, {2, false}, {5, true}, {7, true}, {8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        Start(c.level);
        ReachChoice(c.level);
        const int before = Target();
        // Going through Click also checks the button's binding, since the choice number has to
        // arrive as 0.
        ASSERT_TRUE(Btn(0).Click());
        EXPECT_EQ(choices().choiceno, 0);
        EXPECT_FALSE(Active("HUD/Panel"));
        // The choice's ending and its time replace the level's defaults whether or not the level
        // ends now, so a level won later plays the right ending.
        EXPECT_EQ(gm().CurrentLevel()->SuccessCutScene.get(), &Part(c.level, "End0"));
        EXPECT_EQ(gm().CurrentLevel()->cutSceneTime, kEndTime);
        EXPECT_EQ(Get<Rigidbody>(Dogs(0)).constraints, kFreezeNone) << "the hold is lifted";
        if (c.ends) {
            EXPECT_EQ(Target(), 0);
            EXPECT_FALSE(ControlsOn());
            EXPECT_FALSE(Part(c.level, "Scen0").activeSelf());
            // 2.1 s is just past the choice's 2 s and well short of the level's own 4 s, so the
            // ending can appear by now only if the choice's time was used.
            StepSeconds(2.1);
            EXPECT_TRUE(Part(c.level, "End0").activeSelf());
            EXPECT_FALSE(ControlsOn());
        } else {
            EXPECT_EQ(Target(), before);
            EXPECT_TRUE(ControlsOn());
            EXPECT_TRUE(Part(c.level, "Scen0").activeSelf());
            EXPECT_FALSE(Part(c.level, "Scen1").activeSelf());
            EXPECT_EQ(Guide(), &Part(c.level, "CPath0"));
        }
    }
}

// Continue leaves the goals alone and opens the scenario, End clears them and plays the choice's
// ending, and Nothing leaves the panel open as if no reward had come.
enum class Outcome { Continue, End, Nothing };

TEST_F(Choice, VideoChoiceWaitsForItsRewardThenContinuesOrEndsTheLevel) {
    using enum Outcome;
    const struct {
        int level, choice;
        const char* video;  // the rewarded show asked for; null: none
        Outcome outcome;
    } cases[] = {
        {0, 1, "ShowRewardedAd6__FishLevelOne", Continue},
        {0, 2, "ShowRewardedAd6__FishLevelOne", Continue},
        {1, 1, "ShowRewardedAd7__RunLevelTwo", End},
        {3, 2, "ShowRewardedAd8__NewBallLevelFour", End},  // three goals were left
        {4, 1, "ShowRewardedAd9__GiveBallLevelFive", End},
        {5, 2, "ShowRewardedAd10__SwingsLevelSix", End},
        {7, 1, "ShowRewardedAd11__AmbulanceLevelEight", End},
        {8, 2, "ShowRewardedAd12__HouseLevelNine", End},
        {6, 1, nullptr, Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " choice " << c.choice);
        // Every flag is on, so it is the level number, not readiness, that decides which video is
        // asked for.
        SetReady(true);
        Start(c.level);
        ReachChoice(c.level);
        const int before = Target();
        const int asked = c.video ? Asked(c.video) : 0;  // the ad front outlives the visits
        const std::string end = "End" + std::to_string(c.choice);
        const std::string scen = "Scen" + std::to_string(c.choice);
        // Calling the system directly keeps the test independent of whether the button would
        // answer, which lets level 6 be tried although it has no video.
        choices().StartAccordingToChoice(c.choice);
        if (c.video) {
            EXPECT_EQ(Asked(c.video), asked + 1);
        }
        // Each row has its own level and choice pair, so a count of one holds even if events from
        // earlier rows are kept. Level 0 with choice 1 gives "Level :0Watch_Video_For_Choice_no
        // :1".
        EXPECT_EQ(world.System<AnalyticsService>().Count(
                      fmt::format("Level :{}Watch_Video_For_Choice_no :{}", c.level, c.choice)),
                  1);
        // Until the reward: the hold is lifted, nothing else; the panel waits.
        EXPECT_EQ(Get<Rigidbody>(Dogs(0)).constraints, kFreezeNone);
        // No ad configuration is loaded in this test, so no reward arrives during these seconds;
        // the call to IfVideoWatched below delivers it by hand.
        StepSeconds(3);
        EXPECT_TRUE(Active("HUD/Panel"));
        EXPECT_FALSE(ControlsOn());
        EXPECT_EQ(Target(), before);
        EXPECT_FALSE(Part(c.level, scen).activeSelf());

        choices().IfVideoWatched();
        switch (c.outcome) {
            case Outcome::Continue:
                EXPECT_FALSE(Active("HUD/Panel"));
                EXPECT_TRUE(Part(c.level, scen).activeSelf());
                EXPECT_EQ(Guide(), &Part(c.level, "CPath" + std::to_string(c.choice)));
                EXPECT_TRUE(ControlsOn());
                EXPECT_EQ(Target(), before);
                EXPECT_EQ(gm().CurrentLevel()->SuccessCutScene.get(), &Part(c.level, end));
                break;
            case Outcome::End:
                EXPECT_FALSE(Active("HUD/Panel"));
                // Zero or less counts as finished; the exact value is left open.
                EXPECT_LE(Target(), 0);
                EXPECT_FALSE(ControlsOn());
                StepSeconds(2.1);
                EXPECT_TRUE(Part(c.level, end).activeSelf());
                // The level's default ending must stay off, or two endings would play together.
                EXPECT_FALSE(Part(c.level, "Success").activeSelf());
                break;
            case Outcome::Nothing:
                EXPECT_TRUE(Active("HUD/Panel"));
                EXPECT_EQ(Target(), before);
                // With no video for the level, even a delivered reward leaves the default ending
                // in place.
                EXPECT_EQ(gm().CurrentLevel()->SuccessCutScene.get(), &Part(c.level, "Success"));
                break;
        }
    }
}

TEST_F(Choice, OutOfRangeChoiceDoesNothingMore) {
    Start(3);
    ReachChoice(3);
    choices().StartAccordingToChoice(3);
    // Valid choices are 0 to 2. The number is still recorded as given, but no goal, panel or video
    // event follows from it.
    EXPECT_EQ(choices().choiceno, 3);
    EXPECT_EQ(Target(), 3);
    EXPECT_TRUE(Active("HUD/Panel"));
    EXPECT_EQ(world.System<AnalyticsService>().events().size(), 1u) << "only Level_Start";
}

TEST_F(Choice, SharedCutSceneShowsTheVariantOfTheChoiceMade) {
    for (int made = 0; made < 3; ++made) {
        SCOPED_TRACE(made);
        Start(4);
        // Set directly, so the test covers only how the cutscene reads the stored choice.
        choices().choiceno = made;
        SceneObject& cut = Part(4, "Success");
        std::vector<SceneObject*> variants;
        for (int v = 0; v < 3; ++v) {
            variants.push_back(&world.CreateObject("Variant" + std::to_string(v), &cut));
            variants.back()->SetActive(false);
        }
        // The component is added and its list filled while the cutscene is still inactive, because
        // it picks its variant when the cutscene is shown.
        auto& pick = cut.AddComponent<GenericCutSceneChoice>();
        for (SceneObject* v : variants) pick.Choice.emplace_back(v);
        cut.SetActive(true);
        Step();
        for (int v = 0; v < 3; ++v) EXPECT_EQ(variants[v]->activeSelf(), v == made) << v;
    }
}

// ------------------------------------------------------------ reward dog --

TEST_F(Choice, DogOfferHoldsTheDogEachEntryAndItsCloseGivesControlBack) {
    Start(0);
    gm().UnlockInput();
    // Unlike the decision point, the offer has to hold the dog on every entry, hence the two
    // passes.
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        Obj(Dogs(0)).transform().SetPosition({6, 0, 0});
        Step(2);
        EXPECT_TRUE(Active("HUD/OfferPanel"));
        EXPECT_FALSE(ControlsOn());
        EXPECT_EQ(Get<Rigidbody>(Dogs(0)).constraints & kFreezePosition, kFreezePosition);
        Get<DogChangeReward>("Offer").closePanel();
        Obj("HUD/OfferPanel").SetActive(false);  // the close button's own binding
        EXPECT_TRUE(ControlsOn());
        EXPECT_EQ(Get<Rigidbody>(Dogs(0)).constraints, kFreezeNone);
        // The dog has to leave the trigger, or the second pass would not count as a new entry.
        Obj(Dogs(0)).transform().SetPosition({0, 0, -3});
        Step(2);
    }
}

TEST_F(Choice, RewardDogTakesTheOldDogsPlaceAndHeadingAndIsTheOnlyOneSteered) {
    // Dog 2 is the reward dog. The last row swaps it with itself, which must keep its place and
    // control instead of switching it off as the old dog.
    const struct {
        const char* name;
        int dog;    // the dog played
        bool jump;  // caught in the air
        float yaw;  // degrees
    } cases[] = {
        {"standing", 0, false, 0},
        {"turned", 1, false, 135},
        {"mid-jump", 0, true, -60},
        {"already the reward dog", 2, false, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, c.dog);
        SceneObject& old = Obj(Dogs(c.dog));
        old.transform().SetPosition({3, 0, 2});
        old.transform().SetRotation(glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        Step(3);
        if (c.jump) {
            Get<DogController>(Dogs(c.dog)).StartJump();
            // Long enough to leave the ground and short enough to still be in the jump, which the
            // assertion confirms.
            StepSeconds(0.15);
            ASSERT_TRUE(Get<DogController>(Dogs(c.dog)).Jump);
        }
        // The 0.5 s wait after the reward is the level manager's; here the swap itself.
        const glm::vec3 at = old.transform().position();
        const glm::vec3 facing = old.transform().rotation() * glm::vec3(0, 0, 1);
        gm().checking();
        EXPECT_EQ(gm().activedogno, 2);
        SceneObject& now = Obj(Dogs(2));
        ASSERT_EQ(Controlled(), std::vector<SceneObject*>{&now});
        EXPECT_TRUE(Active("Dogs/Cam2"));
        for (int d : {0, 1, 3}) EXPECT_FALSE(Active("Dogs/Cam" + std::to_string(d))) << d;
        EXPECT_NEAR(now.transform().position().x, at.x, 0.01f);
        EXPECT_NEAR(now.transform().position().z, at.z, 0.01f);
        // The dot product of two unit directions is 1 when they agree. The tolerance of 0.001
        // allows a difference of about 2.6 degrees.
        EXPECT_NEAR(glm::dot(now.transform().rotation() * glm::vec3(0, 0, 1), facing), 1, 1e-3);
        // On the ground, not sunk into it by the jump's lifted body.
        StepSeconds(0.5);
        EXPECT_NEAR(now.transform().position().y, 0, 0.05f);
        EXPECT_FALSE(Get<AnimalController>(Dogs(2)).LockMovement);
        EXPECT_EQ(Get<Rigidbody>(Dogs(2)).constraints, kFreezeNone);
        // The offer is used up: after the swap both its trigger and its panel are gone.
        EXPECT_FALSE(Active("Offer"));
        EXPECT_FALSE(Active("HUD/OfferPanel"));
        EXPECT_TRUE(ControlsOn());
        // In the row where the reward dog replaces itself there is no separate old dog whose jump
        // could be left running.
        if (c.dog != 2) {
            EXPECT_FALSE(Get<DogController>(Dogs(c.dog)).Jump);
        }
    }
}

TEST_F(Choice, RewardDogAfterTheLevelEndedOrAcrossAReloadDoesNothing) {
    // The level won in the meantime: its dog has gone to the success cutscene.
    Start(0);
    // The reward starts the delayed swap, and the level is then ended within that 0.5 s wait.
    // Stepping a full second passes the moment of the swap, which must not bring in dog 2 or
    // return control to any dog.
    gm().ActiveDogPlayerReward();
    gm().SetTargetNull();
    gm().CheckSuccess();
    StepSeconds(1);
    EXPECT_FALSE(Active(Dogs(2)));
    EXPECT_TRUE(Controlled().empty());

    // A restart asked for in the same step as the reward: the new visit keeps its dog.
    Start(0);
    // The pending swap belongs to the visit being replaced, so it must not reach the manager of
    // the new one.
    gm().ActiveDogPlayerReward();
    world.LoadScene("MainScene");
    StepSeconds(1);
    EXPECT_EQ(gm().activedogno, 0);
    EXPECT_EQ(Controlled(), std::vector<SceneObject*>{&Obj(Dogs(0))});
    EXPECT_TRUE(Active("Offer"));
}

TEST_F(Choice, AVideoPaidAfterTheSceneReloadedChangesNothingInTheNewVisit) {
    // Here the real ad flow runs: the stage shows a video and pays for it, instead of the test
    // calling the reward itself.
    world.System<AdsConfig>().LoadText(AdsConfigText(), "ads.json");
    const struct {
        const char* name;
        bool choice;  // the fish choice's video, else the reward dog's
        bool reload;  // a restart while the video plays
    } cases[] = {
        {"reward dog, no restart", false, false},
        {"reward dog, restart", false, true},
        {"video choice, no restart", true, false},
        {"video choice, restart", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0);
        StepSeconds(1.5);  // the networks up, the videos loaded
        ReachChoice(0);
        // The test sets no ready flag here, so the button answers only because the ad front has
        // loaded a video.
        ASSERT_TRUE(Btn(1).interactable);
        if (c.choice)
            ASSERT_TRUE(Btn(1).Click());
        else
            gm().rewardDog();
        // Makes sure a video is really on screen; otherwise the restart rows would pass without
        // testing a late reward.
        ASSERT_TRUE(world.System<AdStage>().Showing(AdScope::Parse("rewarded")));
        if (c.reload) world.LoadScene("MainScene");
        // Payment at 2 s plus the swap delay of 0.5 s makes 2.5 s, so both have passed by the time
        // of the checks.
        StepSeconds(3);  // paid at 2 s; the dog swap 0.5 s later
        const bool acted = !c.reload;
        if (c.choice) {
            EXPECT_EQ(Part(0, "Scen1").activeSelf(), acted);
            // Comparing the two truth values covers both ways: the guide must point at the chosen
            // path after a reward, and must not after a restart.
            EXPECT_EQ(Guide() == &Part(0, "CPath1"), acted);
        } else {
            EXPECT_EQ(gm().activedogno, acted ? 2 : 0);
            EXPECT_EQ(Controlled(), std::vector<SceneObject*>{&Obj(Dogs(acted ? 2 : 0))});
        }
        if (c.reload) {
            // An active trigger and the full two goals of level 0 show that the new visit starts
            // from scratch.
            EXPECT_TRUE(Active("Levels/Lv0/Lv0Trigger")) << "a visit of its own";
            EXPECT_EQ(Target(), 2);
        }
        std::string why;
        // A paid video stays up until closed. The ad front outlives the scene, so it is closed
        // here and given time to load another for the next row.
        world.System<AdStage>().Act(AdAction::Close, 0, &why);
        StepSeconds(10);  // the front loads the next video
    }
}

}  // namespace
}  // namespace dog
