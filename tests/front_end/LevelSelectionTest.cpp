// The level-selection screen: video overlays from "SavedLevel", the video
// unlock, the list intro by current level and the progress bar's timings.
#include <gtest/gtest.h>

#include <string>

#include "ads/Ads.h"
#include "ads/MediationManager.h"
#include "front_end/ContentLevelSelection.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/LevelSelectionAnimation.h"
#include "front_end/LevelSelectionManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Builds the level-selection screen as JSON text, opens it for chosen "SavedLevel" and
// "CurrentLevel" values, and checks what a player would see. "SavedLevel" drives the video
// overlays, while "CurrentLevel" picks the intro state, the glowing button and the progress bar's
// target. The keys are stored before the scene loads, then game time is stepped past the intro or
// the bar's sweep. A second fixture repeats the key checks on the shipped scenes, where play
// buttons, overlays and taps meet in their real layout.
constexpr int kLevels = 11;
constexpr int kMarkers = 4;     // shorter than the buttons, as the scenes may have
constexpr double kIntro = 1.0;  // s, every intro state

// Gives the inside of a JSON array, without its brackets: Refs("M", 2) yields {"ref": "M0"},
// {"ref": "M1"}. The comma goes before each element but the first, because JSON allows no trailing
// one.
std::string Refs(const std::string& prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += (i ? ", " : "") + std::string(R"({"ref": ")") + prefix + std::to_string(i) + "\"}";
    return s;
}

// Overlays V0..V10, play buttons P0..P10 (each with a shine), labels N0..N10,
// markers M0..M3, greens G0..G10, the bar, and the intro animator beside the list.
std::string Scene(bool withAnimator = true) {
    // Ordered by level index, so the number in a name is one above its index: index 1 plays
    // "level2anim" and index 9 plays "level10". The intro test repeats these names and must change
    // with them.
    const char* states[kLevels] = {"Levelselectoncontent",
                                   "level2anim",
                                   "level3",
                                   "level4",
                                   "level5",
                                   "level6",
                                   "level7",
                                   "level8",
                                   "level9",
                                   "level10",
                                   "level11"};
    std::string animStates;
    // Every state lasts one second and fires its event at the very end, which is the length kIntro
    // stands for. A change here has to be made there too.
    for (int i = 0; i < kLevels; ++i)
        animStates +=
            std::string(i ? ", " : "") + R"({"name": ")" + states[i] + R"(", "length": 1.0,
            "events": [{"time": 1.0, "op": "DisableAnimatior"}]})";
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    for (int i = 0; i < kLevels; ++i) {
        const std::string n = std::to_string(i);
        add(R"({"id": "V)" + n + R"(", "components": [{"type": "Image"}, {"type": "Button"}]})");
        add(R"({"id": "P)" + n +
            R"(", "components": [{"type": "Button"}, {"type": "UiHighlight", "enabled": false}]})");
        add(R"({"id": "N)" + n + R"("})");
        add(R"({"id": "G)" + n + R"(", "active": false})");
    }
    for (int i = 0; i < kMarkers; ++i) add(R"({"id": "M)" + std::to_string(i) + R"("})");
    // These start inactive, so finding them active after the intro proves that the screen switched
    // them on.
    for (const char* id : {"Back", "Heading", "Frame"})
        add(R"({"id": ")" + std::string(id) + R"(", "active": false})");
    add(R"({"id": "Manager", "components": [{"type": "LevelSelectionManager", "WatchVideo": [)" +
        Refs("V", kLevels) + "]}]}");
    // The bar starts empty with fill origin 1. The level-zero test relies on that, as it looks for
    // the origin to become 0 when the sweep turns.
    add(R"({"id": "Bar", "components": [{"type": "Image", "imageType": "Filled", "fillOrigin": 1, "fillAmount": 0},
        {"type": "LevelSelectionAnimation", "YellowBar": {"ref": "Bar", "component": "Image"},
         "greenBg": [)" +
        Refs("G", kLevels) + "]}]}");
    // The list starts scrolled to y = -400 and x = 30, so a reset of y alone can be told from a
    // reset of both. The animator and the "Anim" reference to it are left out together, and the
    // animator starts disabled so that the intro has to enable it.
    add(R"({"id": "Content", "components": [{"type": "RectTransform", "anchoredPosition": [30, -400]},)" +
        (withAnimator ? R"({"type": "Animator", "enabled": false, "states": [)" + animStates + "]},"
                      : std::string()) +
        R"({"type": "ContentLevelSelection", )" +
        (withAnimator ? R"("Anim": {"ref": "Content", "component": "Animator"}, )" : "") +
        R"("PlayBtns": [)" + Refs("P", kLevels) + R"(], "LevelNoBtns": [)" + Refs("N", kLevels) +
        R"(], "UnlockBtns": [)" + Refs("M", kMarkers) + R"(],
         "Backbtn": {"ref": "Back"}, "Heading": {"ref": "Heading"}, "LevelSelection": {"ref": "Frame"},
         "rect": {"ref": "Content", "component": "RectTransform"}}]})");
    return "{\"objects\": [\n" + objects + "\n]}";
}

class LevelScreen : public ::testing::Test, protected test::TestWorld {
  protected:
    LevelScreen() : test::TestWorld() {}
    // Both keys go in before the load, so the screen finds them when it sets itself up. The single
    // step lets that set-up run but leaves the intro and the bar near their start.
    void Open(int saved, int current, bool withAnimator = true) {
        store.SetInt(keys::SavedLevel, saved);
        GameData::SetCurrentLevel(store, current);
        Load(Scene(withAnimator));
        Step();
    }
    std::string Id(const char* prefix, int i) { return prefix + std::to_string(i); }
    bool Active(const std::string& id) { return Obj(id).activeSelf(); }
    bool Offered(int level) { return Get<Button>(Id("V", level)).interactable; }
    glm::vec4 Tint(int level) { return Get<Image>(Id("V", level)).color; }
    bool Glows(int level) { return Get<UiHighlight>(Id("P", level)).enabled(); }
    float Fill() { return Get<Image>("Bar").fillAmount(); }
    LevelSelectionAnimation& bar() { return Get<LevelSelectionAnimation>("Bar"); }
    int Greens() {
        int n = 0;
        for (int i = 0; i < kLevels; ++i) n += Active(Id("G", i));
        return n;
    }
    int Events(std::string_view name) { return world.System<AnalyticsService>().Count(name); }
    // Overlays 0..hiddenUpTo hidden, `offer` offered, the rest grey and shut.
    void ExpectOverlays(int hiddenUpTo, int offer) {
        // With hiddenUpTo 9 and offer 10, overlays 0 to 9 must be hidden and 10 must be white and
        // clickable. An offer of -1 matches no index, so every overlay still visible must be grey
        // and shut. Hidden overlays are not checked for tint or button state.
        for (int i = 0; i < kLevels; ++i) {
            SCOPED_TRACE("overlay " + std::to_string(i));
            EXPECT_EQ(Active(Id("V", i)), i > hiddenUpTo);
            if (i <= hiddenUpTo) continue;
            EXPECT_EQ(Offered(i), i == offer);
            EXPECT_EQ(Tint(i), i == offer ? glm::vec4(1.0f) : glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        }
    }
};

TEST_F(LevelScreen, OverlaysFollowTheSavedLevel) {
    const struct {
        int saved, hiddenUpTo, offer;
        int lines;  // a value outside 0..11 is moved to the nearest, with one line
    } cases[] = {{0, 0, 1, 0},    {5, 5, 6, 0},  {9, 9, 10, 0},  {10, 10, -1, 0},
                 {11, 11, -1, 0}, {-3, 0, 1, 1}, {40, 11, -1, 1}};
    for (auto& c : cases) {
        SCOPED_TRACE("SavedLevel " + std::to_string(c.saved));
        // All cases share one world and console, so the capture is emptied to make the count below
        // belong to this case alone.
        console.ClearCapture();
        Open(c.saved, 0);
        ExpectOverlays(c.hiddenUpTo, c.offer);
        EXPECT_EQ(console.Count("\"SavedLevel\""), c.lines);
        EXPECT_EQ(store.GetInt(keys::SavedLevel), c.saved) << "the screen never rewrites it";
    }
}

TEST_F(LevelScreen, AVideoRewardUnlocksTheNextLevelAndOffersTheOneAfter) {
    Open(0, 0);
    Get<LevelSelectionManager>("Manager").Reward();
    EXPECT_EQ(store.GetInt(keys::SavedLevel), 1);
    // The event carries the level just unlocked, 1, not the level 0 that was saved before.
    EXPECT_EQ(Events("Unlock_Level_With_Video :Level NO :1"), 1);
    ExpectOverlays(1, 2);
}

TEST_F(LevelScreen, TheLastVideoRewardLeavesNoFurtherOffer) {
    Open(9, 9);
    auto& m = Get<LevelSelectionManager>("Manager");
    m.Reward();
    EXPECT_EQ(store.GetInt(keys::SavedLevel), 10);
    EXPECT_EQ(Events("Unlock_Level_With_Video :Level NO :10"), 1);
    ExpectOverlays(10, -1);
    // A reward with nothing left to unlock (a late one) changes nothing.
    m.Reward();
    EXPECT_EQ(store.GetInt(keys::SavedLevel), 10);
    // Counts events of any name, so the late reward cannot have logged something under another
    // one.
    EXPECT_EQ(world.System<AnalyticsService>().events().size(), 1u);
    EXPECT_EQ(console.Count("already unlocked"), 1);
}

TEST_F(LevelScreen, AskingForTheVideoUnlocksNothingUntilAnAdRewards) {
    store.SetInt(keys::SavedLevel, 2);
    // The ad manager comes from a scene loaded earlier, and its Instance is still used after the
    // level screen replaces that scene.
    Load(R"({"objects": [{"id": "Ads", "components": [{"type": "MediationManager"}]}]})", "Ads");
    Step();
    Load(Scene());
    Step();
    Get<LevelSelectionManager>("Manager").UnlockWithWatchVideo(7);
    // A second passes after the request and no reward arrives. The request is recorded, yet the
    // saved level stays at 2, and the 7 passed in has not been stored either.
    StepSeconds(1);
    EXPECT_EQ(MediationManager::Instance->RequestCount("ShowRewardedAd__SkipLvl"), 1);
    EXPECT_EQ(store.GetInt(keys::SavedLevel), 2);
    ExpectOverlays(2, 3);
}

TEST_F(LevelScreen, IntroPlaysTheStateOfTheCurrentLevelThenShowsTheList) {
    const struct {
        int current;
        const char* state;
        int glow;  // -1: no button glows
    } cases[] = {{0, "Levelselectoncontent", 0},
                 {1, "level2anim", 1},
                 {2, "level3", 2},
                 {3, "level4", 3},
                 {9, "level10", 9},
                 {10, "level11", 10},
                 {11, "Levelselectoncontent", -1},
                 {12, "Levelselectoncontent", -1},
                 {-5, "Levelselectoncontent", 0},
                 {99, "Levelselectoncontent", -1}};
    for (auto& c : cases) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(c.current));
        console.ClearCapture();
        world.time().SetTimeScale(0);  // the intro sets it back to 1
        Open(11, c.current);
        auto& anim = Get<Animator>("Content");
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
        EXPECT_TRUE(anim.enabled());
        EXPECT_EQ(anim.currentState(), c.state);
        for (const char* p : {"P", "N"})
            for (int i = 0; i < kLevels; ++i) EXPECT_FALSE(Active(Id(p, i)));
        EXPECT_FALSE(Active("M0"));
        EXPECT_FALSE(Active("Back"));

        // The extra 0.05 s carries the clock safely past the event at the end of the state, which
        // is what brings the list back.
        StepSeconds(kIntro + 0.05);
        for (const char* p : {"P", "N"})
            for (int i = 0; i < kLevels; ++i) EXPECT_TRUE(Active(Id(p, i)));
        // There are four markers for eleven levels, so showing the list must also work when this
        // array is the shorter one.
        for (int i = 0; i < kMarkers; ++i) EXPECT_TRUE(Active(Id("M", i)));
        for (const char* o : {"Back", "Heading", "Frame"}) EXPECT_TRUE(Active(o));
        for (int i = 0; i < kLevels; ++i) EXPECT_EQ(Glows(i), i == c.glow) << "button " << i;
        EXPECT_TRUE(anim.enabled()) << "the animator stays on a second longer";
        // The list appeared at about 1.0 s and the animator goes off a second later, at about 2.0
        // s. The two waits add up to 2.1 s.
        StepSeconds(1.05);
        EXPECT_FALSE(anim.enabled());
        // The accepted range is 0 to 12, one past the last intro state, so only -5 and 99 should
        // be reported.
        const bool outside = c.current < 0 || c.current > 12;
        EXPECT_EQ(console.Count("\"CurrentLevel\""), outside ? 1 : 0)
            << "one line for the whole screen";
    }
}

TEST_F(LevelScreen, ListScrollsBackToItsStartKeepingItsSideways) {
    Open(0, 0);
    auto& r = Get<RectTransform>("Content");
    EXPECT_EQ(r.anchoredPosition, glm::vec2(30, 0));
    r.anchoredPosition.y = -250;
    // Switching the object off and on shows the list a second time without a reload, so the scroll
    // reset has to happen on each showing and not just the first.
    Obj("Content").SetActive(false);
    Obj("Content").SetActive(true);
    EXPECT_EQ(r.anchoredPosition, glm::vec2(30, 0));
}

TEST_F(LevelScreen, WithoutAnIntroTheListShowsAtOnce) {
    Open(0, 4, /*withAnimator=*/false);
    EXPECT_TRUE(Active("P0"));
    EXPECT_TRUE(Glows(4));
    EXPECT_EQ(console.Count("the list is shown at once"), 1);
}

// Game time when `done` first holds, stepping at 60 fps from now; -1 if never within `limit`.
template <class F>
double TimeUntil(test::TestWorld& tw, F done, double limit) {
    const double t0 = tw.world.time().time();
    // The condition is tested before each step, so one that already holds gives 0. A limit of 5
    // allows 300 steps, and the test after the loop covers the state left by the last of them.
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
        if (done()) return tw.world.time().time() - t0;
        tw.Step();
    }
    return done() ? tw.world.time().time() - t0 : -1;
}

// Two frames, about 0.033 s: a condition is only noticed at a frame boundary, and Open has already
// spent one step before timing begins.
constexpr double kFrameSlack = 2.0 / 60;

TEST_F(LevelScreen, LevelZeroBarSweepsFullThenEmptyWithNoGreen) {
    Open(0, 0);
    // A full sweep at 0.4 a second takes 1 / 0.4 = 2.5 s. The next measurement starts where this
    // one ends, so the way down is timed alone: 1 / 0.5 = 2.0 s.
    EXPECT_NEAR(TimeUntil(
                    *this, [&] { return bar().checkrightfill; }, 5),
                2.5, kFrameSlack)
        << "up at 0.4 a second";
    EXPECT_TRUE(bar().checkrightfill);
    EXPECT_EQ(Get<Image>("Bar").fillOrigin, 0);
    EXPECT_NEAR(TimeUntil(
                    *this, [&] { return bar().stopFiller; }, 5),
                2.0, kFrameSlack)
        << "down at 0.5 a second";
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    // Three more seconds would show a sweep that started over.
    StepSeconds(3);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Greens(), 0);
}

TEST_F(LevelScreen, LevelFourBarFillsToFourTenthsThenLightsFourGreens) {
    Open(4, 4);
    EXPECT_FLOAT_EQ(bar().fillvalue, 0.4f);
    // The target is 4 / 10 = 0.4, and filling at 0.5 a second reaches it after 0.8 s.
    EXPECT_NEAR(TimeUntil(
                    *this, [&] { return bar().stopFillerleft; }, 3),
                0.8, kFrameSlack);
    EXPECT_NEAR(Fill(), 0.4f, 0.01f);
    // Each pass times from the moment the previous green lit. The count must equal g exactly, so
    // two greens lighting in one frame would skip a value and fail here.
    for (int g = 1; g <= 4; ++g)
        EXPECT_NEAR(TimeUntil(
                        *this, [&] { return Greens() == g; }, 1),
                    0.25, kFrameSlack)
            << "green " << g;
    // The count alone does not say which greens are lit; these must be the first four.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Active(Id("G", i)));
    StepSeconds(2);
    EXPECT_EQ(Greens(), 4);
    EXPECT_NEAR(Fill(), 0.4f, 0.01f) << "the bar stays at its target";
}

TEST_F(LevelScreen, PastTheLastLevelTheBarFillsAndStaysWithNoGreen) {
    for (int current : {11, 12, 99}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(current));
        Open(11, current);
        EXPECT_NEAR(TimeUntil(
                        *this, [&] { return Fill() >= 1.0f; }, 3),
                    2.0, kFrameSlack);
        // Five seconds is long enough for a sweep back down or for greens at 0.25 s apiece to
        // appear, and neither may happen.
        StepSeconds(5);
        EXPECT_FLOAT_EQ(Fill(), 1.0f);
        EXPECT_FALSE(bar().stopFillerleft);
        EXPECT_EQ(Greens(), 0);
    }
}

// The shipped scenes are the first base, so their library is built before the world that points to
// it and destroyed after it.
class LevelScreenScenes : public test::ShippedScenes, public LevelScreen {
  protected:
    LevelScreenScenes() { world.SetScenes(&lib); }
};

TEST_F(LevelScreenScenes, PlayStoresTheLevelLogsItAndGoesThroughLoading) {
    Open(5, 0);
    Get<LevelSelectionManager>("Manager").PlayLevel(3);
    EXPECT_EQ(GameData::GetCurrentLevel(store), 3);
    EXPECT_EQ(Events("LevelSelection_Play_No :3"), 1);
    Step();
    EXPECT_EQ(world.sceneName(), "Loading");
}

TEST_F(LevelScreenScenes, TheShippedScreenOffersLevelOneAndPlaysLevelZeroAfterTheIntro) {
    ASSERT_TRUE(world.LoadSceneNow("LevelSelection"));
    Step();
    EXPECT_FALSE(Obj("Canvas/Scroll/Content/Level1").activeSelf()) << "hidden during the intro";
    // Tile names count from one while stored levels count from zero: Level1 is level 0. On an
    // empty store only its overlay is gone, and Level2 is the one offered.
    StepSeconds(2);
    EXPECT_FALSE(Obj("Canvas/Scroll/Content/Level1/Video").activeSelf());
    EXPECT_TRUE(Get<Button>("Canvas/Scroll/Content/Level2/Video").interactable);
    EXPECT_FALSE(Get<Button>("Canvas/Scroll/Content/Level3/Video").interactable);
    EXPECT_TRUE(Get<UiHighlight>("Canvas/Scroll/Content/Level1").enabled());
    ASSERT_TRUE(Get<Button>("Canvas/Back").Click());
    Step();
    EXPECT_EQ(world.sceneName(), "DogSelection");
}

// The screen is set up before it is first drawn or clicked: in the frame it
// arrives in, the tiles are already hidden for the intro, not all shown unlocked.
TEST_F(LevelScreenScenes, ANewlyLoadedScreenTakesNoClickBeforeItsSetUp) {
    world.LoadScene("LevelSelection");
    Step();  // the load happens at the end of this step
    ASSERT_EQ(world.sceneName(), "LevelSelection");
    UiSystem& ui = world.System<UiSystem>();
    // No further step is taken after the load, so these checks see the screen exactly as it is in
    // its arrival frame.
    EXPECT_EQ(ui.TapBlocker(Obj("Canvas/Scroll/Content/Level1")), "it inactive");
    EXPECT_FALSE(Obj("Canvas/Scroll/Content/Level3").activeSelf());
}

// A locked level's play button sits under its video overlay: a tap reaches
// the overlay, as a click would, and never plays the level.
TEST_F(LevelScreenScenes, ATapOnALockedLevelMeetsItsOverlayAndPlaysNothing) {
    store.SetInt(keys::SavedLevel, 1);  // the first two tiles open
    ASSERT_TRUE(world.LoadSceneNow("LevelSelection"));
    StepSeconds(3);
    UiSystem& ui = world.System<UiSystem>();
    // Searching from position 0 and expecting 0 is a prefix test, so the blocker's message may go
    // on after the part quoted here.
    EXPECT_EQ(ui.Tap(Obj("Canvas/Scroll/Content/Level3"))
                  .rfind("covered by Canvas/Scroll/Content/Level3/Video at its centre", 0),
              0u);
    EXPECT_EQ(Events("LevelSelection_Play_No :2"), 0);
    EXPECT_EQ(ui.Tap(Obj("Canvas/Scroll/Content/Level2")), "");
    EXPECT_EQ(Events("LevelSelection_Play_No :1"), 1);
    EXPECT_EQ(GameData::GetCurrentLevel(store), 1);
}

// What a player reads on each tile: the text drawn topmost at its centre
// names the level, locked or not.
TEST_F(LevelScreenScenes, EveryTileShowsItsLevelNumberLockedOrNot) {
    store.SetInt(keys::SavedLevel, 2);
    ASSERT_TRUE(world.LoadSceneNow("LevelSelection"));
    StepSeconds(3);
    UiSystem& ui = world.System<UiSystem>();
    const std::vector<UiDrawItem> items = ui.Collect(ui.screenSize());
    for (int level = 1; level <= 11; ++level) {
        const std::string tile = "Canvas/Scroll/Content/Level" + std::to_string(level);
        SCOPED_TRACE(tile);
        const glm::vec2 centre = Get<RectTransform>(tile).screenRect(ui.screenSize()).center();
        std::string shown = "(nothing)";
        // Items are walked from last drawn to first, so the first one containing the centre is
        // what the player sees. Empty text is passed over because it hides nothing, while any
        // other graphic counts as covering the number.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (!it->rect.Contains(centre)) continue;
            if (auto* text = dynamic_cast<Text*>(it->graphic)) {
                if (text->text.empty()) continue;
                shown = text->text;
            } else {
                shown = "covered by " + it->graphic->object().Path();
            }
            break;
        }
        EXPECT_TRUE(shown.starts_with(std::to_string(level))) << shown;
    }
}

}  // namespace
}  // namespace dog
