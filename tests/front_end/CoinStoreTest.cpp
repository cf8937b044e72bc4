// The coin store: one grant per watched video, three per window, the 24-hour
// countdown in "Firstdate" and its end, across restarts and bad stored values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ads/Ads.h"
#include "ads/MediationManager.h"
#include "app/Registration.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/ShopManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace std::chrono_literals;

// Must stay equal to the url written in the scene text below, because a raw string cannot refer to
// this constant.
constexpr const char* kPromoted =
    "https://play.google.com/store/apps/details?id=com.example.promoted";

// Holds one store with its panels, video button, caption and balance label, plus the
// MediationManager that video requests go through. The caption starts hidden and is shown by the
// lock.
constexpr const char* kScene = R"json({"objects": [
  {"id": "Ads", "components": [{"type": "MediationManager"}]},
  {"id": "Shop", "components": [{"type": "ShopManager",
      "url": "https://play.google.com/store/apps/details?id=com.example.promoted",
      "Coins": {"ref": "Coins"}, "rewardPanel": {"ref": "Reward"},
      "coinstimer": {"ref": "Caption", "component": "Text"}, "CoinButton": {"ref": "Video"},
      "ScoreTxt": {"ref": "Balance", "component": "Text"}}],
   "children": [
    {"id": "Coins", "active": false}, {"id": "Reward", "active": false},
    {"id": "Video", "components": [{"type": "Button"}], "children": [
        {"id": "Caption", "active": false, "components": [{"type": "Text", "text": "Watch Video"}]}]},
    {"id": "Balance", "components": [{"type": "Text"}]}]}
]})json";

// A store that outlives its session, as the device's does across a restart.
struct Session {
    // Two sessions on the same database path, one after the other, stand for a restart. The start
    // time sets a simulated clock, so hours can pass between them without waiting.
    explicit Session(const std::filesystem::path& db, WallClock::TimePoint start)
        : store(console, db), world(registry, console) {
        console.SetStderr(false);
        RegisterAll(registry);
        // The store and the clock are in place before the scene loads, so the ShopManager finds
        // the saved window and the right time from its first moment.
        world.SetStore(&store);
        world.SetHeadless(true);
        world.clock().UseSimulated(start);
        world.LoadStaged(StageSceneText(world, kScene, "Shop.scene.json"), "Shop");
        world.Step(test::TestWorld::kFrame);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(test::TestWorld::kFrame);
    }
    ShopManager& shop() { return *world.FindByPath("Shop")->GetComponent<ShopManager>(); }
    // Declaration order matters here: the store is built from the console, and the world from the
    // registry and the console. Destruction runs in reverse, so the world goes before the store it
    // points to.
    TypeRegistry registry;
    Console console;
    SettingsStore store;
    World world;
};

// Each test begins with the scene loaded and one frame run on fresh settings, so the window is
// open and no video has been counted.
class CoinStore : public ::testing::Test, protected test::TestWorld {
  protected:
    CoinStore() : test::TestWorld() {
        Load(kScene);
        Step();
    }
    ShopManager& shop() { return Get<ShopManager>("Shop"); }
    Button& video() { return Get<Button>("Shop/Video"); }
    std::string caption() { return Get<Text>("Shop/Video/Caption").text; }
    // A video watched to its reward, as the ad SDK reports it, then the next frame.
    void Watched() {
        shop().reward();
        Step();
    }
    void Lock() {
        for (int i = 0; i < 3; ++i) Watched();
    }
    std::string firstdate() { return store.GetString(keys::Firstdate); }
    // The open window in full: both counters at zero, no end moment stored, the caption back to
    // its text and the button usable. A reset that missed one of these would leave a half-locked
    // store.
    void ExpectOpen() {
        EXPECT_EQ(store.GetInt(keys::watchv), 0);
        EXPECT_EQ(store.GetInt(keys::watchtime), 0);
        EXPECT_EQ(firstdate(), "");
        EXPECT_EQ(caption(), "Watch Video");
        EXPECT_TRUE(video().interactable);
    }
};

TEST(CoinStoreDate, TextRoundTripsAndRejectsWhatIsNotADate) {
    // Adding 26 hours is sure to cross a midnight, so the day must carry along with the hour,
    // minute and second.
    const auto t = std::chrono::system_clock::from_time_t(1767225600) + 26h + 7min + 5s;
    const std::string text = ShopManager::FormatDate(t);
    // The form is yyyy-mm-dd hh:mm:ss: ten characters, a space and eight more.
    EXPECT_EQ(text.size(), 19u);
    EXPECT_EQ(text.substr(0, 4), "2026");
    ASSERT_TRUE(ShopManager::ParseDate(text));
    EXPECT_EQ(*ShopManager::ParseDate(text), t);
    // Sub-seconds are dropped, never rounded up.
    EXPECT_EQ(*ShopManager::ParseDate(ShopManager::FormatDate(t + 999ms)), t);
    // Some of these have the right shape but name no real moment, such as month 13 or hour 24.
    // Others differ by a single character, such as the T separator, a trailing space or a
    // one-digit month, so parsing must be strict and use the whole text.
    for (const char* bad : {"", "garbage", "2026-02-30 10:00:00", "2026-13-01 10:00:00",
                            "2026-01-01 24:00:00", "2026-01-01T10:00:00", "2026-01-01 10:00:00 ",
                            "1/2/2026 10:00:00 AM", "2026-1-01 10:00:00"})
        EXPECT_FALSE(ShopManager::ParseDate(bad)) << bad;
}

TEST(CoinStoreDate, CountdownReadsWholeHoursMinutesAndSecondsWithoutPadding) {
    // The caption checks further down compare against this exact form, so padding the numbers
    // would break them as well.
    EXPECT_EQ(ShopManager::CountdownText(23h + 5min + 9s), "23:5:9");
    EXPECT_EQ(ShopManager::CountdownText(0s), "0:0:0");
    EXPECT_EQ(ShopManager::CountdownText(1h + 59s), "1:0:59");
    EXPECT_EQ(ShopManager::CountdownText(24h), "24:0:0") << "a full day is not shown as 0:0:0";
}

TEST_F(CoinStore, AWatchedVideoIsGrantedOnTheNextFrame) {
    EXPECT_TRUE(Obj("Shop/Coins").activeSelf()) << "the coin panel shows with the store";
    // The balance changes after the store has opened, so a result of 140 shows that the grant adds
    // to the stored value and not to one remembered from opening.
    store.SetInt(keys::TotalScore, 40);
    shop().reward();
    EXPECT_TRUE(Obj("Shop/Reward").activeSelf());
    // WatchYes is the reward still owed: reward() sets it, and the next frame's grant clears it.
    EXPECT_EQ(store.GetInt(keys::WatchYes), 1);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 40) << "the coins come with the frame step";
    Step();
    EXPECT_EQ(store.GetInt(keys::WatchYes), 0);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 140);
    EXPECT_EQ(Get<Text>("Shop/Balance").text, "140");
    EXPECT_EQ(store.GetInt(keys::watchv), 1);
    EXPECT_TRUE(video().interactable);
    // Thirty more frames would add 3000 coins if the flag were not cleared with the grant.
    Step(30);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 140) << "one reward, one grant";
}

TEST_F(CoinStore, TheThirdVideoLocksTheButtonAndALateFourthGrantsNothing) {
    Watched();
    Watched();
    EXPECT_TRUE(video().interactable);
    // The end moment is stored in whole seconds, so the expected value starts from the current
    // time cut to the second. The third grant comes one frame later, still inside that second.
    const auto grantedAt = std::chrono::floor<std::chrono::seconds>(world.clock().Now());
    Watched();
    EXPECT_EQ(store.GetInt(keys::TotalScore), 300);
    EXPECT_EQ(store.GetInt(keys::watchv), 3);
    EXPECT_EQ(store.GetInt(keys::watchtime), 1);
    ASSERT_TRUE(ShopManager::ParseDate(firstdate())) << firstdate();
    EXPECT_EQ(*ShopManager::ParseDate(firstdate()), grantedAt + 24h);
    // The static nexttade and the stored text must name the same moment.
    EXPECT_EQ(ShopManager::nexttade, grantedAt + 24h);
    EXPECT_FALSE(video().interactable);
    EXPECT_TRUE(Obj("Shop/Video/Caption").activeSelf());
    // About 1.5 s into the day, 23:59:58 and a fraction is left, and the fraction is dropped.
    StepSeconds(1.5);
    EXPECT_EQ(caption(), "23:59:58");

    Watched();  // a reward still on its way when the window closed
    EXPECT_EQ(store.GetInt(keys::TotalScore), 300);
    EXPECT_EQ(store.GetInt(keys::watchv), 3);
    // The late reward is used up and not kept, otherwise it would be paid as soon as the window
    // reopened.
    EXPECT_EQ(store.GetInt(keys::WatchYes), 0);
}

TEST_F(CoinStore, CountdownShowsTheTimeLeftAndReopensAtTheEndMoment) {
    // An end 23 h 5 min 10 s past the whole second: a frame later 23:5:9 is left.
    const auto end =
        std::chrono::floor<std::chrono::seconds>(world.clock().Now()) + 23h + 5min + 10s;
    // The locked state is written straight into the settings while the store runs, so the store
    // has to read these keys again during its frame.
    store.SetInt(keys::watchv, 3);
    store.SetInt(keys::watchtime, 1);
    store.SetString(keys::Firstdate, ShopManager::FormatDate(end));
    Step();
    EXPECT_EQ(caption(), "23:5:9");
    EXPECT_FALSE(video().interactable);

    // Between 9 and 10 seconds past 23:05 remain, so this advance leaves one second and a
    // fraction: 0:0:1. One second more leaves just the fraction, shown as 0:0:0 but still locked,
    // and the next passes the end.
    world.clock().Advance(23h + 5min + 8s);
    Step();
    EXPECT_EQ(caption(), "0:0:1");
    EXPECT_FALSE(video().interactable);
    world.clock().Advance(1s);
    Step();
    EXPECT_EQ(caption(), "0:0:0") << "under a second left: still locked";
    EXPECT_FALSE(video().interactable);
    world.clock().Advance(1s);
    Step();
    ExpectOpen();
    Watched();
    EXPECT_EQ(store.GetInt(keys::watchv), 1) << "three more may be watched";
}

TEST_F(CoinStore, ARewardKeptWhileNoStoreRunsIsGrantedByTheNextStore) {
    // An inactive store runs no frame step, so the owed reward waits in the settings for as long
    // as the store stays hidden.
    Obj("Shop").SetActive(false);
    store.SetInt(keys::WatchYes, 1);
    Step(10);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 0);
    Obj("Shop").SetActive(true);
    Step();
    EXPECT_EQ(store.GetInt(keys::TotalScore), 100);
    EXPECT_EQ(store.GetInt(keys::WatchYes), 0);
}

TEST_F(CoinStore, BadWindowValuesReopenTheWindowWithOneLine) {
    // These are states the normal flow does not leave behind, since the third video sets the
    // count, the timer flag and the end moment together. The last two cases cover one half of the
    // lock without the other, and neither has an end to count down to.
    const struct {
        const char* what;
        int watchv, watchtime;
        const char* firstdate;
        const char* line;
    } cases[] = {
        {"unreadable end", 3, 1, "next Tuesday", "is not a date"},
        {"a day that does not exist", 3, 1, "2026-02-30 10:00:00", "is not a date"},
        {"locked without an end", 3, 0, "", "without an end moment"},
        {"counting without an end", 2, 1, "", "without an end moment"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases expect the same message, so the captured lines are cleared to count each case
        // alone.
        console.ClearCapture();
        store.SetInt(keys::watchv, c.watchv);
        store.SetInt(keys::watchtime, c.watchtime);
        store.SetString(keys::Firstdate, c.firstdate);
        // Five frames but one line: the first frame repairs the stored values, so the later ones
        // find nothing to report.
        Step(5);
        ExpectOpen();
        EXPECT_EQ(console.Count(c.line), 1);
    }
    console.ClearCapture();
    // The grant treats -4 as 0 and counts to 1. Adding to the raw value would give -3 and allow
    // four extra videos before the lock.
    store.SetInt(keys::watchv, -4);
    Watched();
    EXPECT_EQ(store.GetInt(keys::watchv), 1) << "a count below 0 counts from 0";
    EXPECT_EQ(console.Count("below 0"), 1);
}

TEST_F(CoinStore, AnEndMoreThanADayAheadIsHeldToOneDay) {
    store.SetInt(keys::watchv, 3);
    store.SetInt(keys::watchtime, 1);
    store.SetString(keys::Firstdate, "2099-01-01 00:00:00");
    // Three frames give one line because the shortened end is written back to the settings, where
    // the next frame finds it acceptable.
    Step(3);
    EXPECT_EQ(console.Count("more than a day ahead"), 1);
    auto end = ShopManager::ParseDate(firstdate());
    ASSERT_TRUE(end);
    // Under 24 hours but over 23 means the window was shortened to a day from now, not reopened
    // and not left at the far date.
    EXPECT_LE(*end - world.clock().Now(), 24h);
    EXPECT_GT(*end - world.clock().Now(), 23h);
    world.clock().Advance(24h);
    Step();
    ExpectOpen();
}

TEST_F(CoinStore, PromotedGameOpensOnlyAnAllowedLink) {
    Application& app = world.System<Application>();
    // The three calls build on each other: refused while no link is allowed, opened once the link
    // is listed, then stopped with its own message when the url is empty. The opened list stays at
    // one entry after the last call.
    shop().OpenPromotedGame();
    EXPECT_TRUE(app.openedUrls().empty()) << "a link the configuration does not list is refused";
    EXPECT_EQ(console.Count("OpenUrl: refused"), 1);
    app.SetAllowedUrls({kPromoted});
    shop().OpenPromotedGame();
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(app.openedUrls()[0], kPromoted);
    shop().url.clear();
    shop().OpenPromotedGame();
    EXPECT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(console.Count("has no promoted-game url"), 1);
}

TEST_F(CoinStore, AskingForTheVideoGrantsNothingUntilAnAdRewards) {
    // The request is counted by the MediationManager, but with no reward() call neither the coins
    // nor the reward panel may appear in sixty frames.
    shop().Watchvideocoins();
    Step(60);
    EXPECT_EQ(MediationManager::Instance->RequestCount("ShowRewardedAd3__Coins100"), 1);
    EXPECT_EQ(store.GetInt(keys::TotalScore), 0);
    EXPECT_FALSE(Obj("Shop/Reward").activeSelf());
}

// The shipped store's link must be one the configuration allows, or the
// application refuses to open it.
TEST(CoinStoreConfig, TheShippedPromotedGameLinkIsAConfiguredLink) {
    std::ifstream in(test::SourceDir() + "/config/links.json");
    ASSERT_TRUE(in) << "config/links.json is missing";
    // at() throws when the key is missing, so a renamed section fails the test instead of
    // comparing against nothing.
    const auto links = nlohmann::json::parse(in).at("links");
    SceneLibrary lib(test::SourceDir() + "/scenes");  // outlives the world
    test::TestWorld tw;
    tw.world.SetScenes(&lib);
    ASSERT_TRUE(tw.world.LoadSceneNow("DogSelection"));
    auto* shop = tw.world.FindByPath("Canvas/ShopCanvas")->GetComponent<ShopManager>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->url, links.at("promotedGame").get<std::string>());
}

// Builds its own sessions instead of inheriting a test world, because the point is to close one
// world and open another on the same settings file.
class CoinStoreRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("coinstore-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an earlier run may have left, so the first session really starts with no
        // videos counted.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Locks the window in a first session and returns the end moment.
    WallClock::TimePoint LockInFirstSession() {
        // The session is local, so its world and store are gone before the caller opens the same
        // database again.
        Session first(dir / "settings.db", start);
        for (int i = 0; i < 3; ++i) {
            first.shop().reward();
            first.Step();
        }
        EXPECT_EQ(first.store.GetInt(keys::watchtime), 1);
        return *ShopManager::ParseDate(first.store.GetString(keys::Firstdate));
    }
    std::filesystem::path dir;
    const WallClock::TimePoint start = std::chrono::system_clock::from_time_t(1767225600);
};

TEST_F(CoinStoreRestart, TheCountdownGoesOnAfterARestart) {
    const auto end = LockInFirstSession();
    // One hour into a 24-hour lock, a few frames have also passed, so just under 23 hours remain
    // and the caption starts with 22.
    Session later(dir / "settings.db", start + 1h);
    later.Step();
    EXPECT_EQ(later.store.GetInt(keys::watchv), 3);
    auto* caption = later.world.FindByPath("Shop/Video/Caption")->GetComponent<Text>();
    // duration_cast drops the fraction of a second, as the caption does; rounding could put the
    // two a second apart.
    const auto left =
        std::chrono::duration_cast<std::chrono::seconds>(end - later.world.clock().Now());
    EXPECT_EQ(caption->text, ShopManager::CountdownText(left));
    EXPECT_EQ(caption->text.substr(0, 3), "22:");
    EXPECT_FALSE(later.world.FindByPath("Shop/Video")->GetComponent<Button>()->interactable);
}

TEST_F(CoinStoreRestart, ACountdownThatEndedWhileClosedReopensAtOnce) {
    LockInFirstSession();
    // The end lies 24 hours after the lock, so at 25 hours it passed while no session was running,
    // and one frame must be enough to notice.
    Session later(dir / "settings.db", start + 25h);
    later.Step();
    EXPECT_EQ(later.store.GetInt(keys::watchv), 0);
    EXPECT_EQ(later.store.GetInt(keys::watchtime), 0);
    EXPECT_EQ(later.store.GetString(keys::Firstdate), "");
    EXPECT_TRUE(later.world.FindByPath("Shop/Video")->GetComponent<Button>()->interactable);
    // Reopening resets the counters but leaves the coins: three videos at 100 each.
    EXPECT_EQ(later.store.GetInt(keys::TotalScore), 300);
}

}  // namespace
}  // namespace dog
