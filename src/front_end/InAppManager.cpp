/*
 * Drives the dog carousel and its purchases from one index, `count`. The arrow handlers hide the
 * old dog, move the index, show the new dog and call RefreshStatus, which sets the labels and
 * decides whether the play or the buy controls appear. Unlocks and coins are read from the
 * settings store when needed, not kept here, so the store is the single source for both. BuyDogs
 * changes them, and PlayGame records the choice before it leaves the scene.
 */
#include "front_end/InAppManager.h"

#include <algorithm>

#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// Null when no sound manager exists, so each caller tests the result and the screen works
// silently.
SoundManager* Sound() {
    return SoundManager::instance.get();
}
void SetShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->SetText(std::move(text));
}
// The unlock key of dogs 1..3; dog 0 has none.
std::string_view KeyOf(int index) {
    switch (index) {
        case 1:
            return keys::DogOne;
        case 2:
            return keys::DogTwo;
        case 3:
            return keys::DogThree;
        default:
            // An empty key means there is nothing to unlock; Unlocked and BuyDogs test for it
            // before they use the key.
            return {};
    }
}
}  // namespace

// Returns the scene's value as it stands, even a negative one; BuyDogs does the clamping.
int InAppManager::PriceOf(int index) const {
    switch (index) {
        case 1:
            return DogOnePrice;
        case 2:
            return DogTwoPrice;
        case 3:
            return DogThreePrice;
        default:
            return 0;
    }
}

bool InAppManager::Unlocked(int index) const {
    // Dog 0 has to be answered before the key lookup, since its empty key would make it read as
    // locked.
    if (index == 0) return true;
    std::string_view key = KeyOf(index);
    // Only 1 is ever written; anything else reads as still locked.
    return !key.empty() && world().store().GetInt(key) == 1;
}

void InAppManager::OnEnable() {
    // Every visit starts from dog 0, even after the tutorial's dog reward.
    world().store().SetInt(keys::PlayerSelected, 0);
}

void InAppManager::OnFirstRun() {
    if (Dogs.size() != kDogs)
        world().console().Logf(
            "InAppManager on '{}' has {} dogs, not {}; the missing ones are skipped",
            object().Path(), Dogs.size(), kDogs);
    // Starts at 1 because dog 0 has no price. A bad price is only reported here, and the screen
    // carries on.
    for (int i = 1; i < kDogs; ++i)
        if (PriceOf(i) < 0)
            world().console().Logf(
                "InAppManager on '{}': the price of dog {} is {}; set a price of 0 or more in the "
                "scene",
                object().Path(), i, PriceOf(i));
    // `count` is also a registered field, so a value set in the scene is overwritten to match the
    // dog shown below.
    count = 0;
    // Runs over the whole list, so entries past index 3, which the arrows never reach, are hidden
    // as well.
    for (std::size_t i = 1; i < Dogs.size(); ++i) SetShown(Dogs[i], false);
    Show(0);
    ShowAvailable("Avaiable");
}

// Does not hide the dog shown before; callers do that first, while they still have the old index.
void InAppManager::Show(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < Dogs.size())
        SetShown(Dogs[static_cast<std::size_t>(index)], true);
}

// The play and buy controls are switched as a pair, here and in the locked branch of
// RefreshStatus, so one replaces the other.
void InAppManager::ShowAvailable(const char* status) {
    SetLabel(Status, status);
    SetLabel(Price, "Price : Free");
    SetShown(PlayBtn, true);
    SetShown(BuyBtns, false);
}

// Dog 0 reads "Avaiable" (as the game always spelt it), a bought dog "Available".
void InAppManager::RefreshStatus() {
    if (count == 0) return ShowAvailable("Avaiable");
    if (Unlocked(count)) return ShowAvailable("Available");
    SetLabel(Status, "Locked");
    SetLabel(Price, "Price :" + std::to_string(PriceOf(count)));
    SetShown(PlayBtn, false);
    SetShown(BuyBtns, true);
}

void InAppManager::NextBtn() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
    if (count >= 0 && static_cast<std::size_t>(count) < Dogs.size())
        SetShown(Dogs[static_cast<std::size_t>(count)], false);
    // Steps 2 to 3 and wraps 3 to 0; an index outside 0..3 also lands on 0.
    count = count >= kDogs - 1 || count < 0 ? 0 : count + 1;
    Show(count);
    RefreshStatus();
}

void InAppManager::BackBtn() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
    if (count >= 0 && static_cast<std::size_t>(count) < Dogs.size())
        SetShown(Dogs[static_cast<std::size_t>(count)], false);
    // Steps 3 to 2 and wraps 0 to 3; an index outside 0..3, say 7, also lands on 3.
    count = count <= 0 || count >= kDogs ? kDogs - 1 : count - 1;
    Show(count);
    RefreshStatus();
}

// Expects an available dog on show: RefreshStatus hides PlayBtn for a locked one.
void InAppManager::PlayGame() {
    if (SoundManager* s = Sound()) {
        s->PlayButtonClick();
        s->PlaySceneChangeSound();
    }
    // Stored before the scene change, so the choice is in place for whatever loads next.
    world().store().SetInt(keys::PlayerSelected, count);
    static constexpr const char* kSelected[kDogs] = {"Dog_One_Selected", "Dog_Two_Selected",
                                                     "Dog_Three_Selected", "Dog_Four_Selected"};
    // Event names count from one while the index counts from zero: index 0 logs
    // "Dog_One_Selected".
    if (count >= 0 && count < kDogs) world().System<AnalyticsService>().LogEvent(kSelected[count]);
    world().LoadScene("ModeSelection");
}

// Ends in one of three ways: already owned, bought, or sent to the coin store. The confirmation
// pop-up is closed in each of them.
void InAppManager::BuyDogs() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
    SettingsStore& store = world().store();
    const std::string_view key = KeyOf(count);
    if (!key.empty() && Unlocked(count)) {
        // Already bought (the buy controls are hidden then): never charge twice.
        RefreshStatus();
        SetShown(BuyPoPUp, false);
        return;
    }
    // A negative price would add coins when subtracted: 100 minus -50 is 150. Clamping makes such
    // a dog cost 0.
    const int price = std::max(0, PriceOf(count));
    // An exact balance is enough: 500 coins buy a dog priced 500 and leave 0.
    if (!key.empty() && store.GetInt(keys::TotalScore) >= price) {
        world().console().Logf("DogPrice :{}", price);
        // The dog and its price in one write: never a dog for free, never coins for nothing.
        store.Write(SettingsStore::Batch().Int(key, 1).Int(keys::TotalScore,
                                                           store.GetInt(keys::TotalScore) - price));
        ShowAvailable("Available");
        if (SoundManager* s = Sound()) s->PlayDogBuySound();
        if (count == 1) world().System<AnalyticsService>().LogEvent("Dog_Two_Unlocked");
        if (count == 2) world().System<AnalyticsService>().LogEvent("Dog_Three_Unlocked");
        SetShown(BuyPoPUp, false);
        return;
    }
    // Coins short (or dog 0, which is never sold): the coin store, balance untouched.
    SetShown(ShopCanvas, true);
    if (SoundManager* s = Sound()) s->PlayPopUpSound();
    SetShown(BuyPoPUp, false);
}

void InAppManager::BackBtnFun() {
    if (SoundManager* s = Sound()) {
        s->PlayButtonClick();
        s->PlaySceneChangeSound();
    }
    world().LoadScene("MainMenu");
}

void InAppManager::PalyBtnClickSound() {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
}

void InAppManager::playPopUpSound() {
    if (SoundManager* s = Sound()) s->PlayPopUpSound();
}

// Opening the pop-up costs nothing; coins are spent only in BuyDogs.
void InAppManager::OpenBuyPopUp() {
    playPopUpSound();
    SetShown(BuyPoPUp, true);
}

void InAppManager::CloseBuyPopUp() {
    PalyBtnClickSound();
    SetShown(BuyPoPUp, false);
}

void InAppManager::Describe(TypeBuilder<InAppManager>& t) {
    using M = InAppManager;
    t.Field("Dogs", &M::Dogs)
        .Field("BuyBtns", &M::BuyBtns)
        .Field("PlayBtn", &M::PlayBtn)
        .Field("Status", &M::Status)
        .Field("Price", &M::Price)
        .Field("count", &M::count)
        .Field("DogOnePrice", &M::DogOnePrice)
        .Field("DogTwoPrice", &M::DogTwoPrice)
        .Field("DogThreePrice", &M::DogThreePrice)
        .Field("ShopCanvas", &M::ShopCanvas)
        .Field("BuyPoPUp", &M::BuyPoPUp)
        .Op("NextBtn", &M::NextBtn)
        .Op("BackBtn", &M::BackBtn)
        .Op("PlayGame", &M::PlayGame)
        .Op("BuyDogs", &M::BuyDogs)
        .Op("BackBtnFun", &M::BackBtnFun)
        .Op("PalyBtnClickSound", &M::PalyBtnClickSound)
        .Op("playPopUpSound", &M::playPopUpSound)
        .Op("OpenBuyPopUp", &M::OpenBuyPopUp)
        .Op("CloseBuyPopUp", &M::CloseBuyPopUp);
}

}  // namespace dog
