// The prompts outside play: timed prizes and their credit, the rate-us star
// row and its two links, the privacy pop-up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/UiGraphics.h"
#include "platform/timed_prizes/TimedPrizePackage.h"
#include "services/IntegrationTimedRewards.h"
#include "services/PrivacyPolicy.h"
#include "services/RateUsStarManager.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;
using namespace std::chrono_literals;

// ------------------------------------------------------------ timed prizes --

class TimedPrizes : public ::testing::Test {
  protected:
    // One world per test. Calling Load again replaces the scene but keeps this world's store and
    // clock, which the restart test relies on.
    TestWorld tw;

    // A package handing out 10 then 25 coins an hour apart, and the credit
    // component before or after it in the scene.
    void Load(bool creditFirst = false, bool creditActive = true) {
        // The button and the text are referred to by id, although their objects are added to the
        // scene later.
        json package =
            Obj("Gifts", {},
                json::array({{{"type", "TimedPrizePackage"},
                              {"countdownSeconds", 3600},
                              {"prizes", json::array({{{"unit", "coins"}, {"amount", 10}},
                                                      {{"unit", "coins"}, {"amount", 25}}})},
                              {"claimButton", Ref_("Claim", "Button")},
                              {"countdownText", Ref_("Timer", "Text")}}}));
        json credit =
            Obj("Credit", {}, json::array({{{"type", "IntegrationTimedRewards"}}}), creditActive);
        // The click is wired to ClaimPrize on the package, so pressing the button takes the same
        // route as the Claim() helper.
        json claim = Obj("Claim", {},
                         json::array({{{"type", "RectTransform"}},
                                      {{"type", "Button"},
                                       {"onClick", json::array({{{"target", "Gifts"},
                                                                 {"component", "TimedPrizePackage"},
                                                                 {"op", "ClaimPrize"}}})}}}));
        json timer =
            Obj("Timer", {}, json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}}));
        // Only the order of package and credit varies; the button and the text follow in both
        // cases.
        json objects =
            creditFirst ? json::array({credit, package}) : json::array({package, credit});
        objects.push_back(claim);
        objects.push_back(timer);
        tw.Load(json{{"objects", objects}}.dump());
        tw.Step();
    }
    TimedPrizePackage& package() { return tw.Get<TimedPrizePackage>("Gifts"); }
    // Reads the in-memory store, so a test that swaps in another store has to query that one
    // itself.
    int credited() { return tw.store.GetInt("MY_REWARD_KEY"); }
    void Claim() {
        package().ClaimPrize();
        // The step after a claim lets the button and the countdown text catch up before they are
        // checked.
        tw.Step();
    }
    // Moves the wall clock, then steps once so the package sees the new time. A negative amount
    // sets the clock back.
    void Advance(std::chrono::seconds by) {
        tw.world.clock().Advance(by);
        tw.Step();
    }
};

TEST_F(TimedPrizes, ClaimsAreAddedUpAndOnDiskAtOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's settings file.
    fs::path dir = fs::temp_directory_path() / ("dogsim-prizes-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        SettingsStore disk(tw.console, dir / "settings.db");
        // The disk store must be in place before Load, so the scene's components use it from the
        // start.
        tw.world.SetStore(&disk);
        Load();
        Claim();
        Advance(1h);
        Claim();
        EXPECT_EQ(disk.GetInt("MY_REWARD_KEY"), 35);
        // A second store opens the same file while the first is still open, so it finds 35 only if
        // the claims were written straight away and not held until closing.
        SettingsStore reader(tw.console, dir / "settings.db");
        EXPECT_EQ(reader.GetInt("MY_REWARD_KEY"), 35) << "another process sees it";
        EXPECT_EQ(tw.console.Count("coins 10"), 1);
        EXPECT_EQ(tw.console.Count("coins 25"), 1);
        // The world must stop pointing at the disk store before the block ends and destroys it.
        tw.world.SetStore(&tw.store);
    }
    // Runs after the block, when both stores have been destroyed and no longer hold the file.
    fs::remove_all(dir);
}

TEST_F(TimedPrizes, CreditWorksWhicheverComesFirstInTheScene) {
    for (bool creditFirst : {false, true}) {
        SCOPED_TRACE(creditFirst ? "credit first" : "package first");
        // Without the wipe the second round would start with 10 credited and a countdown running,
        // and would pass even if its claim did nothing.
        tw.store.DeleteAll();
        Load(creditFirst);
        Claim();
        EXPECT_EQ(credited(), 10);
    }
}

TEST_F(TimedPrizes, TheButtonTellsWhenTheNextPrizeWaits) {
    Load();
    EXPECT_TRUE(tw.Get<Button>("Claim").interactable);
    EXPECT_EQ(tw.Get<Text>("Timer").text, "Claim!");
    // Goes through the button's wiring, not the helper, so a broken onClick entry shows up here.
    tw.Get<Button>("Claim").Click();
    tw.Step();
    EXPECT_EQ(credited(), 10);
    EXPECT_FALSE(tw.Get<Button>("Claim").interactable);
    EXPECT_EQ(tw.Get<Text>("Timer").text, "1:00:00");
    // 60 minutes less 59 leaves one, shown as 0:01:00. The claim made at that point is refused and
    // logged, and the credit stays at 10.
    Advance(59min);
    EXPECT_EQ(tw.Get<Text>("Timer").text, "0:01:00");
    Claim();
    EXPECT_EQ(credited(), 10) << "still counting down";
    EXPECT_EQ(tw.console.Count("TimedPrizePackage: next prize in 0:01:00"), 1);
    Advance(1min);
    EXPECT_TRUE(tw.Get<Button>("Claim").interactable);
    Claim();
    EXPECT_EQ(credited(), 35);
}

// The wait runs on the wall clock: a restart (a new scene, the same store) keeps it.
TEST_F(TimedPrizes, TheWaitSurvivesARestart) {
    Load();
    Claim();
    Advance(30min);
    // The second Load builds a new package, which can learn of the earlier claim only from the
    // store. Half of the hour has passed, so 30 minutes remain.
    Load();
    EXPECT_EQ(package().timeLeft(), 30min);
    Claim();
    EXPECT_EQ(credited(), 10);
    Advance(30min);
    Claim();
    EXPECT_EQ(credited(), 35);
}

TEST_F(TimedPrizes, AClockMovedFarForwardGrantsOnePrizeNotAFlood) {
    Load();
    // A month holds 720 countdowns, yet one prize waits. The first claim takes it and starts a new
    // hour from the moment of claiming, so the next two are refused.
    Advance(24h * 30);
    Claim();
    Claim();
    Claim();
    EXPECT_EQ(credited(), 10);
    EXPECT_EQ(package().timeLeft(), 1h);
}

TEST_F(TimedPrizes, AClockSetBackWaitsOneCountdownAtMost) {
    Load();
    Advance(24h * 30);  // the player sets the date ahead, claims ...
    Claim();
    // The claim was made at day 30, so the next prize is due an hour after that. Set back to day
    // 0, a plain subtraction would give 721 hours; the wait is cut to one countdown.
    Advance(-24h * 30);  // ... and sets it back
    EXPECT_EQ(package().timeLeft(), 1h) << "not a month";
    Advance(1h);
    Claim();
    EXPECT_EQ(credited(), 35);
}

TEST_F(TimedPrizes, AStoredWaitThatIsNotACountdownLetsAPrizeWait) {
    // Text that cannot be read as a time is put under the package's key before it loads. It counts
    // as no wait at all, so the player is not locked out.
    tw.store.SetString("TimedPrizes", "soon");
    Load();
    EXPECT_TRUE(package().ready());
    EXPECT_EQ(tw.console.Count("is not a countdown"), 1) << "said once";
    Claim();
    EXPECT_EQ(credited(), 10);
}

TEST_F(TimedPrizes, AClaimWhileTheCreditIsDisabledIsNotCredited) {
    Load(false, false);
    // The package hands out its first prize with nobody listening. Those 10 coins are lost, not
    // kept for later, and the package moves on to the 25.
    Claim();
    EXPECT_EQ(credited(), 0);
    Advance(1h);
    tw.Obj("Credit").SetActive(true);
    Claim();
    EXPECT_EQ(credited(), 25) << "the second prize, credited once";
    // Off and on again must leave a single listener. The third claim wraps round to the first
    // prize, so 25 + 10 is 35; a doubled listener would give 45.
    tw.Obj("Credit").SetActive(false);
    tw.Obj("Credit").SetActive(true);
    Advance(1h);
    Claim();
    EXPECT_EQ(credited(), 35) << "re-enabling listens once, not twice";
}

TEST_F(TimedPrizes, AnUnknownPrizeIndexCreditsNothing) {
    Load();
    // Calls the credit directly, past the package, with an index beyond its two prizes, 0 and 1.
    tw.Get<IntegrationTimedRewards>("Credit").OnClaimPrizeTimedRewards(7);
    EXPECT_EQ(credited(), 0);
    EXPECT_EQ(tw.console.Count("IntegrationTimedRewards: no prize 7; nothing credited"), 1);
}

// ----------------------------------------------------------------- rate us --

class RateUs : public ::testing::Test {
  protected:
    TestWorld tw;

    // The pop-up starts hidden; `animated` false leaves its manager disabled (no fill runs).
    void Load(int starCount = 5, float threshold = 2.5f, std::string subject = "Hi",
              std::string body = "Dogs", bool animated = true) {
        json objects = json::array(), stars = json::array();
        for (int i = 0; i < starCount; ++i) {
            std::string id = "Star" + std::to_string(i);
            // An alpha of 0.5 is neither lit (1) nor blank (0), so a star the manager has not
            // touched can be told apart.
            json image = {{"type", "Image"}, {"color", json::array({1, 0.8, 0, 0.5})}};
            objects.push_back(Obj(id, {}, json::array({{{"type", "RectTransform"}}, image})));
            // The order of this list gives the stars their numbers: OnClicked(2) means the third
            // entry.
            stars.push_back(Ref_(id));
        }
        objects.push_back(Obj("RateButton"));
        objects.push_back(Obj("WriteButton"));
        // The pop-up is inactive on load, so a test decides when it first appears by calling
        // SetActive(true). The set-up of the stars then runs even if the component itself is
        // disabled.
        json popup = Obj("Popup", {},
                         json::array({{{"type", "RateUsStarManager"},
                                       {"numberOfStarsToAcceptReview", threshold},
                                       {"stars", stars},
                                       {"buttonRateUs", Ref_("RateButton")},
                                       {"buttonWriteUs", Ref_("WriteButton")},
                                       {"mailto", "help@example.com"},
                                       {"subject", subject},
                                       {"body", body},
                                       {"storeUrl", "https://example.com/dogsim"},
                                       {"enabled", animated}}}),
                         false);
        objects.push_back(popup);
        tw.Load(json{{"objects", objects}}.dump());
        // The mail entry has no subject or body, yet links that add them are accepted, so the
        // match is not on the whole text.
        tw.world.System<Application>().SetAllowedUrls(
            {"https://example.com/dogsim", "mailto:help@example.com"});
    }
    RateUsStarManager& rate() { return tw.Get<RateUsStarManager>("Popup"); }
    float alpha(int star) { return tw.Get<Image>("Star" + std::to_string(star)).color.a; }
    // Counts stars at exactly full alpha, so the authored 0.5 does not count as lit. Pass the
    // row's length when it is not five.
    int lit(int count = 5) {
        int n = 0;
        for (int i = 0; i < count; ++i) n += alpha(i) == 1.0f;
        return n;
    }
    bool shown(const char* path) { return tw.Obj(path).activeSelf(); }
};

TEST_F(RateUs, CreatedWithOnlyTheFirstStarAndNoEmailButton) {
    Load(5, 2.5f, "Hi", "Dogs", false);
    tw.Obj("Popup").SetActive(true);
    EXPECT_FLOAT_EQ(alpha(0), 0.5f) << "the first star keeps its authored alpha";
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(alpha(i), 0.0f);
    EXPECT_FALSE(shown("WriteButton"));
    EXPECT_FLOAT_EQ(tw.Get<Image>("Star3").color.r, 1.0f) << "only the alpha changes";
}

TEST_F(RateUs, ATapLightsThatManyStarsAndOffersStoreOrEmail) {
    // Stars are numbered from 0, so tapping num lights num + 1. The store is offered when that
    // count reaches the threshold: at 3.0, star 2 gives 3 and passes; at 3.5 it fails and star 3
    // is needed.
    struct Case {
        float threshold;
        int num;
        bool store;
    } cases[] = {{2.5f, 0, false}, {2.5f, 1, false}, {2.5f, 2, true},  {2.5f, 4, true},
                 {3.0f, 1, false}, {3.0f, 2, true},  {3.5f, 2, false}, {3.5f, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("threshold " + std::to_string(c.threshold) + ", star " +
                     std::to_string(c.num));
        // A new scene for each case, so the stars and buttons left by the previous tap cannot hide
        // a missing update.
        Load(5, c.threshold, "Hi", "Dogs", false);
        tw.Obj("Popup").SetActive(true);
        rate().OnClicked(c.num);
        EXPECT_EQ(lit(), c.num + 1);
        for (int i = c.num + 1; i < 5; ++i) EXPECT_FLOAT_EQ(alpha(i), 0.0f);
        EXPECT_EQ(shown("RateButton"), c.store);
        EXPECT_EQ(shown("WriteButton"), !c.store);
    }
}

TEST_F(RateUs, TheAnimationFillsFiveThenFadesTheFifth) {
    Load();
    tw.Obj("Popup").SetActive(true);
    // The first star lights on the first step, without waiting an interval. One star is below 2.5,
    // so the email button shows.
    tw.Step();
    EXPECT_EQ(lit(), 1);
    EXPECT_TRUE(shown("WriteButton"));
    // Stars follow 0.3 s apart; the extra 0.01 keeps the check off the exact moment of the change.
    tw.StepSeconds(0.31);
    EXPECT_EQ(lit(), 2);
    // The tap asks for five stars, but the running fill sets its own count, so three are lit at
    // the next check.
    rate().OnClicked(4);  // a tap during the fill is overridden by the next step
    tw.StepSeconds(0.3);
    EXPECT_EQ(lit(), 3);
    tw.StepSeconds(0.6);  // 1.2 s: the fifth star is lit
    EXPECT_EQ(lit(), 5);
    EXPECT_TRUE(shown("RateButton"));
    // 0.3 + 1 is 1.3 s, with 0.05 to spare. The four stars left still pass 2.5, so the store
    // button stays.
    tw.StepSeconds(1.35);  // its own 0.3 s, the 1 s hold, then the fifth fades
    EXPECT_EQ(lit(), 4);
    EXPECT_FLOAT_EQ(alpha(4), 0.0f);
    EXPECT_TRUE(shown("RateButton"));
    EXPECT_FALSE(shown("WriteButton"));
    rate().OnClicked(0);  // after the fill a tap holds
    tw.StepSeconds(2);
    EXPECT_EQ(lit(), 1);
    EXPECT_TRUE(shown("WriteButton"));
}

TEST_F(RateUs, EachShowingReplaysTheAnimation) {
    Load();
    tw.Obj("Popup").SetActive(true);
    // Three seconds go past the whole run of about 2.5 s, so the replay starts from a finished
    // animation and not from one cut short.
    tw.StepSeconds(3);
    tw.Obj("Popup").SetActive(false);
    tw.Obj("Popup").SetActive(true);
    tw.Step();
    EXPECT_EQ(lit(), 1);
    // Just past the 1.2 s at which the fifth star lights, and well before it fades.
    tw.StepSeconds(1.25);
    EXPECT_EQ(lit(), 5);
}

TEST_F(RateUs, AThreeStarRowFillsAndNeverFades) {
    Load(3);
    tw.Obj("Popup").SetActive(true);
    // Long enough for the fade of a five-star row to have come and gone. With three stars there is
    // no fifth to fade, and 3 still passes 2.5.
    tw.StepSeconds(3);
    EXPECT_EQ(lit(3), 3);
    EXPECT_TRUE(shown("RateButton"));
}

TEST_F(RateUs, TheLinksOpenTheStoreAndTheEmail) {
    // With both texts empty the link keeps its subject and body keys, each with nothing after the
    // equals sign.
    Load(5, 2.5f, "", "");
    tw.Obj("Popup").SetActive(true);
    rate().Rateus();
    rate().SendEmail();
    const auto& opened = tw.world.System<Application>().openedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://example.com/dogsim");
    EXPECT_EQ(opened[1], "mailto:help@example.com?subject=&body=");
    EXPECT_EQ(tw.console.Count("url to open : mailto:help@example.com?subject=&body="), 1);
}

TEST_F(RateUs, AnEmailToAnAddressNotConfiguredIsRefused) {
    Load();
    // Replaces the list from Load, leaving the store link alone. The pop-up is never shown here,
    // as SendEmail can be called while it is hidden.
    tw.world.System<Application>().SetAllowedUrls({"https://example.com/dogsim"});
    rate().SendEmail();
    EXPECT_TRUE(tw.world.System<Application>().openedUrls().empty());
}

// ----------------------------------------------------------------- privacy --

TEST(Privacy, AcceptIsStoredAndHidesThePopupExitQuits) {
    TestWorld tw;
    tw.Load(json{
        {"objects", json::array({Obj("Popup", {}, json::array({{{"type", "PrivacyPolicy"}}}))})}}
                .dump());
    tw.Step();
    tw.Get<PrivacyPolicy>("Popup").AcceptPolicy();
    EXPECT_EQ(tw.store.GetInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(tw.Obj("Popup").activeSelf());
    // Accepting must not end the game. Exit is then called on the pop-up that accepting has
    // hidden, and still raises the quit request.
    EXPECT_FALSE(tw.world.System<Application>().quitRequested());
    tw.Get<PrivacyPolicy>("Popup").Exit();
    EXPECT_TRUE(tw.world.System<Application>().quitRequested());
}

}  // namespace
}  // namespace dog
