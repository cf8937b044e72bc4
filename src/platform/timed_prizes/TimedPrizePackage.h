#pragma once
// Timed prizes: one prize may be claimed, then the next waits `countdownSeconds`
// of wall-clock time. The wait is kept in the settings store, so it runs on
// while the app is closed; prizes are handed out in list order, round and round.
//
// The clock is not trusted: a prize never piles up (after a long absence one
// prize waits, not many), and a clock set back never stretches the wait beyond
// one countdown from the moment it is noticed.
//
//   {"type": "TimedPrizePackage", "countdownSeconds": 14400, "saveKey": "TimedPrizes",
//    "prizes": [{"unit": "coins", "amount": 10}], "panel": {"ref": "GiftPanel"},
//    "claimButton": {"ref": "GiftClaim", "component": "Button"},
//    "countdownText": {"ref": "GiftTimer", "component": "Text"}}
//
// One instance at a time (`instance`); listeners hear each claim with the prize index.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiListeners.h"
#include "platform/engine/WallClock.h"

namespace dog {

struct TimedPrize {
    std::string unit;  // what the amount counts ("coins")
    int amount = 0;
    static void Describe(TypeBuilder<TimedPrize>& t);
};

class TimedPrizePackage : public Component {
  public:
    static inline Ref<TimedPrizePackage> instance;  // the live package, if any

    std::vector<TimedPrize> prizes;
    float countdownSeconds = 14400;       // s of wall clock between two claims
    std::string saveKey = "TimedPrizes";  // store key: "NEXT_EPOCH_S:NEXT_PRIZE_INDEX"
    Ref<SceneObject> panel;               // shown by OpenPanel, hidden by ClosePanel
    Ref<Button> claimButton;              // interactable while a prize waits
    Ref<Text> countdownText;              // readyText, or the wait as H:MM:SS
    Ref<Text> prizeText;                  // the next prize: "AMOUNT UNIT"; optional
    std::string readyText = "Claim!";

    // ---- Claim notification (run-time listeners, told the prize index) ----
    ListenerId AddClaimListener(std::function<void(int)> f) { return claimed_.Add(std::move(f)); }
    bool RemoveClaimListener(ListenerId id) { return claimed_.Remove(id); }

    const TimedPrize* GetPrize(int index) const;  // null when out of range
    bool ready();                                 // a prize waits now
    std::chrono::seconds timeLeft();              // 0 when ready
    int nextPrizeIndex();

    void ClaimPrize();  // the claim button; nothing (and a console line) while counting down
    void OpenPanel();
    void ClosePanel();

    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;  // keeps the panel's button and texts current
    static void Describe(TypeBuilder<TimedPrizePackage>& t);

  private:
    struct Saved {
        long long nextEpoch = 0;  // s since 1970; 0 = a prize waits
        int prize = 0;
    };
    Saved Load();  // also mends a wait the clock made longer than one countdown
    void Store(const Saved& s);
    long long NowEpoch() const;
    long long Countdown() const;

    Listeners<int> claimed_;
    bool reportedBad_ = false;
};

}  // namespace dog
