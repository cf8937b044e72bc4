// The dog-selection screen: the carousel, statuses and prices, buying, the
// coin store opening when coins are short, and the panel that hides the dog.
#include <gtest/gtest.h>

#include "ads/Ads.h"
#include "front_end/FrontEnd.h"
#include "front_end/GameData.h"
#include "front_end/HidePlayer.h"
#include "front_end/InAppManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// Prices 300, 600, 1000; a sound manager so the sounds can be counted.
constexpr const char* kScene = R"json({"objects": [
  {"id": "Sound", "components": [{"type": "SoundManager", "btnclick": "click", "PopUp": "pop",
      "SceneChangeSound": "swoosh", "DogBuy": "kaching",
      "buttonclick": {"ref": "Src", "component": "AudioSource"},
      "popupsource": {"ref": "Src", "component": "AudioSource"},
      "SceneChangeSoundSource": {"ref": "Src", "component": "AudioSource"},
      "DogBuySource": {"ref": "Src", "component": "AudioSource"}}],
   "children": [{"id": "Src", "components": [{"type": "AudioSource", "playOnAwake": false}]}]},
  {"id": "Screen", "components": [{"type": "InAppManager",
      "Dogs": [{"ref": "D0"}, {"ref": "D1"}, {"ref": "D2"}, {"ref": "D3"}],
      "BuyBtns": {"ref": "Buy"}, "PlayBtn": {"ref": "Play"},
      "Status": {"ref": "Status", "component": "Text"}, "Price": {"ref": "Price", "component": "Text"},
      "DogOnePrice": 300, "DogTwoPrice": 600, "DogThreePrice": 1000,
      "ShopCanvas": {"ref": "Shop"}, "BuyPoPUp": {"ref": "Popup"}}],
   "children": [
    {"id": "D0", "active": false}, {"id": "D1", "active": false},
    {"id": "D2", "active": false}, {"id": "D3", "active": false},
    {"id": "Buy", "active": false}, {"id": "Play", "active": false},
    {"id": "Status", "components": [{"type": "Text"}]}, {"id": "Price", "components": [{"type": "Text"}]},
    {"id": "Shop", "active": false}, {"id": "Popup", "active": false},
    {"id": "Panel", "active": false, "components": [{"type": "HidePlayer",
        "manager": {"ref": "Screen", "component": "InAppManager"},
        "players": [{"ref": "D0"}, {"ref": "D1"}, {"ref": "D2"}, {"ref": "D3"}]}]}]}
]})json";

// Loads the screen and runs one frame, with an earlier dog choice already stored so that its reset
// can be seen. Tests then drive the InAppManager directly and read back which objects are active,
// the label texts, the settings and the counts of sounds and events.
class DogSelection : public ::testing::Test, protected test::TestWorld {
  protected:
    explicit DogSelection(int selectedBefore = 2) : test::TestWorld() {
        // Stored before the scene loads; written afterwards, it would replace the screen's reset
        // instead of being cleared by it.
        store.SetInt(keys::PlayerSelected, selectedBefore);
        Load(kScene);
        Step();
    }
    InAppManager& screen() { return Get<InAppManager>("Screen"); }
    bool Shown(std::string_view name) {
        return Obj(std::string("Screen/") + std::string(name)).activeSelf();
    }
    std::string Label(std::string_view name) {
        return Get<Text>(std::string("Screen/") + std::string(name)).text;
    }
    // Gives the index of the dog on show, or -1 when all four are hidden. Two at once fail the
    // test here, so each caller also checks that the other dogs are hidden.
    int ShownDog() {
        int shown = -1;
        for (int i = 0; i < 4; ++i)
            if (Shown("D" + std::to_string(i))) {
                EXPECT_EQ(shown, -1) << "exactly one dog is on show";
                shown = i;
            }
        return shown;
    }
    int Events(std::string_view name) { return world.System<AnalyticsService>().Count(name); }
    // Counts add up over the life of the world, so tests take the number before an action and
    // compare with one more after it.
    int Plays(std::string_view clip) { return world.System<AudioSystem>().PlayCount(clip); }
    int Coins() { return store.GetInt(keys::TotalScore); }
};

TEST_F(DogSelection, EveryVisitResetsTheChosenDogAndShowsTheFreeDog) {
    EXPECT_EQ(store.GetInt(keys::PlayerSelected), 0)
        << "an earlier choice does not survive the visit";
    EXPECT_EQ(screen().count, 0);
    EXPECT_EQ(ShownDog(), 0);
    EXPECT_EQ(Label("Status"), "Avaiable");
    EXPECT_EQ(Label("Price"), "Price : Free");
    EXPECT_TRUE(Shown("Play"));
    EXPECT_FALSE(Shown("Buy"));
}

TEST_F(DogSelection, CarouselWrapsBothWaysAndShowsEachDogsStatus) {
    store.SetInt(keys::DogTwo, 1);  // dog 2 bought, dogs 1 and 3 locked
    const struct {
        const char* op;
        int dog;
        const char* status;
        const char* price;
    } steps[] = {
        {"NextBtn", 1, "Locked", "Price :300"},  {"NextBtn", 2, "Available", "Price : Free"},
        {"NextBtn", 3, "Locked", "Price :1000"}, {"NextBtn", 0, "Avaiable", "Price : Free"},
        {"BackBtn", 3, "Locked", "Price :1000"}, {"BackBtn", 2, "Available", "Price : Free"},
        {"BackBtn", 1, "Locked", "Price :300"},  {"BackBtn", 0, "Avaiable", "Price : Free"},
    };
    // The steps run in order on one screen: forward 0, 1, 2, 3 and round to 0, then back to 3 and
    // down to 0. Each expected dog depends on the step before it.
    for (auto& s : steps) {
        SCOPED_TRACE(std::string(s.op) + " to dog " + std::to_string(s.dog));
        int clicks = Plays("click");
        ASSERT_TRUE(world.CallOp(screen(), s.op));
        EXPECT_EQ(screen().count, s.dog);
        EXPECT_EQ(ShownDog(), s.dog);
        EXPECT_EQ(Label("Status"), s.status);
        EXPECT_EQ(Label("Price"), s.price);
        // Play and Buy are never both on show: a locked dog offers Buy, and a free or bought one
        // offers Play.
        const bool locked = std::string(s.status) == "Locked";
        EXPECT_EQ(Shown("Play"), !locked);
        EXPECT_EQ(Shown("Buy"), locked);
        EXPECT_EQ(Plays("click"), clicks + 1);
    }
}

TEST_F(DogSelection, BuyingWithTheExactPriceLeavesNothingAndUnlocksTheDog) {
    // The index counts the free dog as 0, so the event's number is one higher: index 1 is stored
    // under DogOne but logs Dog_Two_Unlocked.
    const struct {
        int dog;
        std::string_view key;
        const char* event;  // dog 3 logs none
    } cases[] = {{1, keys::DogOne, "Dog_Two_Unlocked"},
                 {2, keys::DogTwo, "Dog_Three_Unlocked"},
                 {3, keys::DogThree, nullptr}};
    for (auto& c : cases) {
        SCOPED_TRACE("dog " + std::to_string(c.dog));
        while (screen().count != c.dog) screen().NextBtn();
        // The balance equals the price, the lowest amount that must still buy. A strict
        // greater-than test in the purchase would fail here.
        const int price = screen().PriceOf(c.dog);
        store.SetInt(keys::TotalScore, price);
        // The confirm popup is opened by hand, because BuyDogs is called directly and must close
        // it itself.
        Obj("Screen/Popup").SetActive(true);
        const int buys = Plays("kaching");
        screen().BuyDogs();
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(store.GetInt(c.key), 1);
        EXPECT_EQ(console.Count("DogPrice :" + std::to_string(price)), 1);
        EXPECT_EQ(Label("Status"), "Available");
        EXPECT_EQ(Label("Price"), "Price : Free");
        EXPECT_TRUE(Shown("Play"));
        EXPECT_FALSE(Shown("Buy"));
        EXPECT_FALSE(Shown("Popup"));
        EXPECT_FALSE(Shown("Shop"));
        EXPECT_EQ(Plays("kaching"), buys + 1);
        if (c.event) {
            EXPECT_EQ(Events(c.event), 1);
        }
    }
    // The total also shows that walking the carousel logs no events of its own.
    EXPECT_EQ(world.System<AnalyticsService>().events().size(), 2u) << "dog 3 logs no event";
}

TEST_F(DogSelection, TwoPurchasesInARowEachTakeTheirOwnPrice) {
    // 1000 - 300 leaves 700 for the first dog, then 700 - 600 leaves 100 for the second, so each
    // purchase uses the price of the dog on show.
    store.SetInt(keys::TotalScore, 1000);
    screen().NextBtn();
    screen().BuyDogs();
    EXPECT_EQ(Coins(), 700);
    screen().NextBtn();
    screen().BuyDogs();
    EXPECT_EQ(Coins(), 100);
    // A dog already bought is never charged again, even if the buy is asked for.
    screen().BuyDogs();
    EXPECT_EQ(Coins(), 100);
    EXPECT_EQ(console.Count("DogPrice :"), 2);
}

TEST_F(DogSelection, ShortOfCoinsOpensTheStoreAndLeavesTheBalance) {
    // One coin below the 300 of the first dog for sale, the highest balance that must still be
    // refused.
    store.SetInt(keys::TotalScore, 299);
    screen().NextBtn();
    Obj("Screen/Popup").SetActive(true);
    const int pops = Plays("pop");
    screen().BuyDogs();
    EXPECT_EQ(Coins(), 299);
    // The key must not exist at all after a refusal, not even with the value 0.
    EXPECT_FALSE(store.HasKey(keys::DogOne));
    EXPECT_TRUE(Shown("Shop"));
    EXPECT_FALSE(Shown("Popup"));
    EXPECT_EQ(Plays("pop"), pops + 1);
    EXPECT_EQ(Label("Status"), "Locked");
    // The price line is logged for a real purchase only, so a refused one leaves no trace of it.
    EXPECT_EQ(console.Count("DogPrice"), 0);
}

TEST_F(DogSelection, TheFreeDogIsNeverSoldEvenWithCoins) {
    store.SetInt(keys::TotalScore, 5000);
    // The screen opens on the free dog, so this asks to buy index 0. It takes the same way out as
    // a short balance: the store opens and no coins are taken.
    screen().BuyDogs();
    EXPECT_EQ(Coins(), 5000);
    EXPECT_TRUE(Shown("Shop"));
}

TEST_F(DogSelection, APanelHidesOnlyTheDogOnShowWhileItIsOpen) {
    screen().NextBtn();
    screen().NextBtn();
    // The panel acts as it is switched on and off, with no frame between. On closing, dog 2 must
    // come back alone, so the panel has to respect the carousel's position and not show all the
    // dogs it lists.
    Obj("Screen/Panel").SetActive(true);
    EXPECT_EQ(ShownDog(), -1);
    Obj("Screen/Panel").SetActive(false);
    EXPECT_EQ(ShownDog(), 2);
}

// ShippedScenes comes first among the bases, so it is built before the world in DogSelection and
// destroyed after it. Swapping them would leave the world pointing at a scene library that is
// already gone.
class DogSelectionPlay : public test::ShippedScenes, public DogSelection {
  protected:
    DogSelectionPlay() { world.SetScenes(&lib); }
};

TEST_F(DogSelectionPlay, PlayStoresTheShownDogLogsItsEventAndMovesOn) {
    const char* events[] = {"Dog_One_Selected", "Dog_Two_Selected", "Dog_Three_Selected",
                            "Dog_Four_Selected"};
    // The scene is loaded again for each dog because Play leaves for another one. The world and
    // its counts carry over, but each dog has its own event name, so its count is still 1.
    for (int dog = 0; dog < 4; ++dog) {
        SCOPED_TRACE(dog);
        Load(kScene);
        Step();
        for (int i = 0; i < dog; ++i) screen().NextBtn();
        const int swooshes = Plays("swoosh");
        screen().PlayGame();
        EXPECT_EQ(store.GetInt(keys::PlayerSelected), dog);
        EXPECT_EQ(Events(events[dog]), 1);
        EXPECT_EQ(Plays("swoosh"), swooshes + 1);
        // Play stores the choice and logs at once, but the scene changes with the next frame.
        Step();
        EXPECT_EQ(world.sceneName(), "ModeSelection");
    }
}

TEST_F(DogSelectionPlay, TheShippedScreenWalksTheCarouselAndBackToTheMenu) {
    // Runs the real scene through its buttons, so a button wired to the wrong action fails here
    // even when the methods themselves work.
    ASSERT_TRUE(world.LoadSceneNow("DogSelection"));
    Step();
    ASSERT_TRUE(Get<Button>("Canvas/Next").Click());
    EXPECT_EQ(Get<Text>("Canvas/Status").text, "Locked");
    EXPECT_TRUE(Obj("Canvas/Buy").activeSelf());
    // Buy asks for confirmation first; the purchase is tried on Yes, with no coins in the
    // settings.
    ASSERT_TRUE(Get<Button>("Canvas/Buy").Click());
    ASSERT_TRUE(Get<Button>("Canvas/BuyPopUp/Yes").Click());
    EXPECT_TRUE(Obj("Canvas/ShopCanvas").activeInHierarchy()) << "no coins: the store opens";
    EXPECT_FALSE(Obj("Canvas/Dogs/Dog1").activeSelf()) << "the store hides the dog on show";
    // The store canvas is active at once, while its coin panel is checked after a frame.
    Step();
    EXPECT_TRUE(Obj("Canvas/ShopCanvas/Coins").activeSelf());
    // Closing the coin panel has to bring back the dog that was hidden, without a frame between.
    ASSERT_TRUE(Get<Button>("Canvas/ShopCanvas/Coins/Close").Click());
    EXPECT_TRUE(Obj("Canvas/Dogs/Dog1").activeSelf());
    ASSERT_TRUE(Get<Button>("Canvas/Back").Click());
    Step();
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

}  // namespace
}  // namespace dog
