#pragma once
// The coin store: 100 coins per rewarded video, at most three per window;
// the third grant starts a 24-hour countdown ("Firstdate") that locks the
// video button, after which three more may be watched. The window lives in
// the store ("WatchYes", "watchv", "watchtime", "Firstdate"), so it survives
// restarts; the countdown is checked every frame while a store is active.
//
// "Firstdate" is local time as "YYYY-MM-DD HH:MM:SS". In the repeated hour
// when summer time ends the text names two moments; either is taken.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/WallClock.h"

namespace dog {

class ShopManager : public Component {
  public:
    static constexpr int kCoinsPerVideo = 100;
    static constexpr int kVideosPerWindow = 3;
    static constexpr std::chrono::hours kWindowLock{24};

    std::string url;               // store page of the promoted game (must be an allowed link)
    Ref<SceneObject> Coins;        // the coin panel, shown whenever the store is enabled
    Ref<SceneObject> rewardPanel;  // shown when a coin video was watched to its reward
    Ref<Text> coinstimer;          // the video button's caption: "Watch Video" or the countdown
    Ref<SceneObject> CoinButton;   // carries the video Button
    Ref<Text> ScoreTxt;            // the balance inside the store; optional
    // End of the current countdown (the moment "Firstdate" holds).
    static inline WallClock::TimePoint nexttade{};

    void OnEnable() override;  // shows Coins and the balance
    void OnFrame() override;   // grants a pending reward, then the countdown step

    void CoinsShop();
    void Watchvideocoins();  // asks for the coin video; `reward` is its callback
    void reward();           // the reward callback: panel, "WatchYes" = 1
    void OpenPromotedGame();
    void CoinSystem();      // one grant (nothing once three were granted)
    void StopWatchVideo();  // the countdown step: lock text, or reopen at the end
    // Scene wiring for the panels (the scenes have no generic "activate").
    void CloseShop();
    void CloseRewardPanel();

    // "Firstdate" text form, local time; nothing for a text that is not one.
    static std::string FormatDate(WallClock::TimePoint t);
    static std::optional<WallClock::TimePoint> ParseDate(std::string_view text);
    // A span as hours:minutes:seconds, plain decimals ("23:5:9"); hours are
    // the whole hours of the span, so a full day reads "24:0:0".
    static std::string CountdownText(std::chrono::seconds left);

    static void Describe(TypeBuilder<ShopManager>& t);

  private:
    void SetVideoButton(bool interactable);
    void Reopen();
};

}  // namespace dog
