#include "front_end/ShopManager.h"

#include <cstdio>
#include <ctime>

#include "ads/MediationManager.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
void SetShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
void SetLabel(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->SetText(std::move(text));
}
constexpr const char* kWatchVideo = "Watch Video";
}  // namespace

// ---- "Firstdate" text ------------------------------------------------------

std::string ShopManager::FormatDate(WallClock::TimePoint t) {
    std::time_t secs =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(t));
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<WallClock::TimePoint> ShopManager::ParseDate(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const int year = num(0, 4), month = num(5, 2), day = num(8, 2);
    const int hour = num(11, 2), minute = num(14, 2), second = num(17, 2);
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // local rules decide summer time
    std::tm normalized = tm;
    std::time_t secs = std::mktime(&normalized);
    // mktime rolls "02-30" over into March: such a day does not exist.
    if (normalized.tm_year != tm.tm_year || normalized.tm_mon != tm.tm_mon ||
        normalized.tm_mday != tm.tm_mday)
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(secs);
}

std::string ShopManager::CountdownText(std::chrono::seconds left) {
    const long long s = left.count();
    return std::to_string(s / 3600) + ":" + std::to_string(s % 3600 / 60) + ":" +
           std::to_string(s % 60);
}

// ---- Panels and buttons ------------------------------------------------------

// The balance is shown as the store opens, not only after the next grant.
void ShopManager::OnEnable() {
    CoinsShop();
}

void ShopManager::CoinsShop() {
    SetShown(Coins, true);
    SetLabel(ScoreTxt, std::to_string(world().store().GetInt(keys::TotalScore)));
}

void ShopManager::CloseShop() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
    object().SetActive(false);
}

void ShopManager::CloseRewardPanel() {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
    SetShown(rewardPanel, false);
}

void ShopManager::SetVideoButton(bool interactable) {
    if (SceneObject* o = CoinButton.get())
        if (Button* b = o->GetComponent<Button>()) b->SetInteractable(interactable);
}

void ShopManager::Watchvideocoins() {
    MediationManager* ads = MediationManager::Instance.get();
    if (!ads) {
        world().console().Log(
            "ShopManager: no ad front in this session; the coin video is not shown");
        return;
    }
    // The reward may come after this screen is gone: "WatchYes" then keeps it
    // for the next coin store, so an earned video is never lost.
    Ref<ShopManager> self(this);
    World* w = &world();
    ads->ShowRewardedAd3__Coins100([self, w] {
        if (ShopManager* shop = self.get())
            shop->reward();
        else
            w->store().SetInt(keys::WatchYes, 1);
    });
}

void ShopManager::reward() {
    SetShown(rewardPanel, true);
    world().store().SetInt(keys::WatchYes, 1);
}

void ShopManager::OpenPromotedGame() {
    if (url.empty()) {
        world().console().Logf("ShopManager on '{}' has no promoted-game url; set it in the scene",
                               object().Path());
        return;
    }
    // Only links the configuration allows are opened (the application checks).
    world().System<Application>().OpenUrl(url);
}

void ShopManager::OnFrame() {
    SettingsStore& store = world().store();
    if (store.GetInt(keys::WatchYes) == 1) {
        store.SetInt(keys::WatchYes, 0);
        CoinSystem();
    }
    StopWatchVideo();
}

// ---- The window ----------------------------------------------------------------

void ShopManager::CoinSystem() {
    SettingsStore& store = world().store();
    int watched = store.GetInt(keys::watchv);
    if (watched > kVideosPerWindow - 1) return;  // the window is full: a late reward grants nothing
    if (watched < 0) {
        world().console().Logf("ShopManager: stored \"watchv\" {} is below 0; counting from 0",
                               watched);
        watched = 0;
    }
    // The grant, the count and (on the last video) the lock with its end
    // moment go in one write: a kill between them must not leave a lock
    // without its end, nor coins without the video counted.
    const int balance = GameData::CoinsAfter(store.GetInt(keys::TotalScore), kCoinsPerVideo);
    SettingsStore::Batch batch;
    batch.Int(keys::TotalScore, balance).Int(keys::watchv, ++watched);
    if (watched == kVideosPerWindow) {
        nexttade = std::chrono::floor<std::chrono::seconds>(world().clock().Now()) + kWindowLock;
        batch.Int(keys::watchtime, 1).String(keys::Firstdate, FormatDate(nexttade));
    }
    store.Write(batch);
    SetLabel(ScoreTxt, std::to_string(balance));
    SetLabel(coinstimer, kWatchVideo);
}

void ShopManager::Reopen() {
    world().store().Write(SettingsStore::Batch()
                              .Int(keys::watchv, 0)
                              .Int(keys::watchtime, 0)
                              .String(keys::Firstdate, ""));
    SetLabel(coinstimer, kWatchVideo);
    SetVideoButton(true);
}

// The window is locked by either key ("watchtime" 1, or three videos granted),
// so a store left half-written by a killed app never stays locked for good:
// a locked window without a readable end moment reopens, with one console line
// (the reopening clears what was wrong, so the line is not repeated).
void ShopManager::StopWatchVideo() {
    SettingsStore& store = world().store();
    const bool locked =
        store.GetInt(keys::watchtime) == 1 || store.GetInt(keys::watchv) >= kVideosPerWindow;
    if (!locked) return;
    const std::string text = store.GetString(keys::Firstdate);
    std::optional<WallClock::TimePoint> end = ParseDate(text);
    if (!end) {
        if (text.empty())
            world().console().Log(
                "ShopManager: the coin-video window is locked without an end moment; reopening it");
        else
            world().console().Logf(
                "ShopManager: stored \"Firstdate\" '{}' is not a date; reopening the coin-video "
                "window",
                text.substr(0, 40));
        return Reopen();
    }
    const WallClock::TimePoint now = world().clock().Now();
    if (*end > now + kWindowLock) {
        // Only a clock set back (or an edited store) gives more than a day: hold to one day.
        world().console().Logf(
            "ShopManager: stored \"Firstdate\" '{}' lies more than a day ahead; the countdown ends "
            "in a day",
            text);
        *end = std::chrono::floor<std::chrono::seconds>(now) + kWindowLock;
        store.SetString(keys::Firstdate, FormatDate(*end));
    }
    nexttade = *end;
    if (Text* t = coinstimer.get()) {
        t->object().SetActive(true);
        t->SetText(CountdownText(std::chrono::duration_cast<std::chrono::seconds>(*end - now)));
    }
    SetVideoButton(false);
    if (*end <= now) Reopen();
}

void ShopManager::Describe(TypeBuilder<ShopManager>& t) {
    using M = ShopManager;
    t.Field("url", &M::url)
        .Field("Coins", &M::Coins)
        .Field("rewardPanel", &M::rewardPanel)
        .Field("coinstimer", &M::coinstimer)
        .Field("CoinButton", &M::CoinButton)
        .Field("ScoreTxt", &M::ScoreTxt)
        .Op("CoinsShop", &M::CoinsShop)
        .Op("Watchvideocoins", &M::Watchvideocoins)
        .Op("reward", &M::reward)
        .Op("OpenPromotedGame", &M::OpenPromotedGame)
        .Op("CoinSystem", &M::CoinSystem)
        .Op("StopWatchVideo", &M::StopWatchVideo)
        .Op("CloseShop", &M::CloseShop)
        .Op("CloseRewardPanel", &M::CloseRewardPanel);
}

}  // namespace dog
