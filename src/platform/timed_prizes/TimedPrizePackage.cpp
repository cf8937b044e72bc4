/*
 * Keeps one stored pair, the epoch second at which the next claim opens and the index of the prize
 * then due, and works the rest out from it. The queries go through Load, which reads and checks
 * the settings text anew on each call, so the component holds no copy of the wait. ClaimPrize
 * writes the next pair through Store before it tells the listeners, and OnFrame redraws the button
 * and texts from the same queries. Load may itself write to the store, which is why the queries
 * are not const.
 */
#include "platform/timed_prizes/TimedPrizePackage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void TimedPrize::Describe(TypeBuilder<TimedPrize>& t) {
    t.Field("unit", &TimedPrize::unit).Field("amount", &TimedPrize::amount);
}

void TimedPrizePackage::Describe(TypeBuilder<TimedPrizePackage>& t) {
    using P = TimedPrizePackage;
    t.Field("prizes", &P::prizes)
        .Field("countdownSeconds", &P::countdownSeconds)
        .Field("saveKey", &P::saveKey)
        .Field("panel", &P::panel)
        .Field("claimButton", &P::claimButton)
        .Field("countdownText", &P::countdownText)
        .Field("prizeText", &P::prizeText)
        .Field("readyText", &P::readyText)
        .Op("ClaimPrize", &P::ClaimPrize)
        .Op("OpenPanel", &P::OpenPanel)
        .Op("ClosePanel", &P::ClosePanel);
}

void TimedPrizePackage::OnCreate() {
    if (instance && instance.get() != this)
        world().console().Logf("TimedPrizePackage on '{}' replaces the one on '{}'",
                               object().Path(), instance->object().Path());
    instance = this;
}

void TimedPrizePackage::OnDestroy() {
    // A newer package may have taken the slot already; destroying the older one must not clear it.
    if (instance.get() == this) instance = nullptr;
}

// The pointer goes straight into `prizes`, so it must not be kept across a change to that list.
const TimedPrize* TimedPrizePackage::GetPrize(int index) const {
    if (index < 0 || index >= static_cast<int>(prizes.size())) return nullptr;
    return &prizes[static_cast<std::size_t>(index)];
}

long long TimedPrizePackage::NowEpoch() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               world().clock().Now().time_since_epoch())
        .count();
}

long long TimedPrizePackage::Countdown() const {
    // A countdown of a year at most: a typo in the scene never locks prizes away for good.
    constexpr float kMax = 366.0f * 24 * 3600;
    // NaN, infinity, zero and negative settings all mean no wait: the next prize is ready at once.
    if (!std::isfinite(countdownSeconds) || countdownSeconds <= 0) return 0;
    return std::llround(std::min(countdownSeconds, kMax));
}

TimedPrizePackage::Saved TimedPrizePackage::Load() {
    Saved s;
    SettingsStore& store = world().store();
    // No stored key means nothing was claimed yet. The default pair has epoch 0, which is long
    // past, so the first prize waits.
    if (!store.HasKey(saveKey)) return s;
    std::string text = store.GetString(saveKey);
    auto colon = text.find(':');
    bool ok = colon != std::string::npos;
    if (ok) {
        const char* b = text.data();
        // Both numbers must fill their side of the colon exactly: "170:2" passes, while "170:",
        // "170:2x" and "-1:2" fail.
        auto r1 = std::from_chars(b, b + colon, s.nextEpoch);
        auto r2 = std::from_chars(b + colon + 1, b + text.size(), s.prize);
        ok = r1.ec == std::errc() && r1.ptr == b + colon && r2.ec == std::errc() &&
             r2.ptr == b + text.size() && s.nextEpoch >= 0 && s.prize >= 0;
    }
    if (!ok) {
        // OnFrame loads every frame, so the message is held to one per component. The bad text
        // stays stored until the next claim overwrites it.
        if (!reportedBad_)
            world().console().Logf(
                "TimedPrizePackage: stored '{}' = '{}' is not a countdown; a prize waits now",
                saveKey, text);
        reportedBad_ = true;
        // A fresh pair, because parsing may already have filled one field of `s`.
        return Saved{};
    }
    // The clock went back past the last claim: count one full wait from now.
    long long now = NowEpoch();
    // With now = 1000 and a countdown of 14400, a stored 20000 becomes 15400. It is written back
    // so that later loads count down from this moment. A shortened countdownSeconds is applied to
    // a running wait the same way.
    if (s.nextEpoch > now + Countdown()) {
        s.nextEpoch = now + Countdown();
        Store(s);
    }
    return s;
}

void TimedPrizePackage::Store(const Saved& s) {
    world().store().SetString(saveKey, fmt::format("{}:{}", s.nextEpoch, s.prize));
}

bool TimedPrizePackage::ready() {
    return timeLeft().count() == 0;
}

std::chrono::seconds TimedPrizePackage::timeLeft() {
    return std::chrono::seconds(std::max(0LL, Load().nextEpoch - NowEpoch()));
}

int TimedPrizePackage::nextPrizeIndex() {
    if (prizes.empty()) return -1;
    // The list may have shrunk since the index was stored: 5 with three prizes gives 2.
    return Load().prize % static_cast<int>(prizes.size());
}

void TimedPrizePackage::ClaimPrize() {
    if (prizes.empty()) {
        world().console().Logf("TimedPrizePackage on '{}' has no prizes; set them in the scene",
                               object().Path());
        return;
    }
    Saved s = Load();
    long long now = NowEpoch();
    if (s.nextEpoch > now) {
        // 3725 seconds left prints as 1:02:05.
        long long left = s.nextEpoch - now;
        world().console().Logf("TimedPrizePackage: next prize in {}:{:02}:{:02}", left / 3600,
                               left / 60 % 60, left % 60);
        return;
    }
    int index = s.prize % static_cast<int>(prizes.size());
    // The wait is stored before anyone hears of the claim: a second tap in
    // the same frame, or a listener that claims again, finds it counting.
    Store({now + Countdown(), (index + 1) % static_cast<int>(prizes.size())});
    // A listener may destroy this component, so the handle is asked again before each listener and
    // before the final redraw.
    Ref<TimedPrizePackage> self(this);
    claimed_.Invoke(
        [self](auto&& f) {
            if (TimedPrizePackage* p = self.get())
                p->world().Guard(*p, "TimedPrizePackage claim listener", f);
        },
        index);
    // Redraws now, so the button and texts show the new wait without waiting for the next frame.
    if (TimedPrizePackage* p = self.get()) p->OnFrame();
}

void TimedPrizePackage::OpenPanel() {
    if (SceneObject* p = panel.get()) p->SetActive(true);
    OnFrame();
}

void TimedPrizePackage::ClosePanel() {
    if (SceneObject* p = panel.get()) p->SetActive(false);
}

void TimedPrizePackage::OnFrame() {
    long long left = timeLeft().count();
    if (Button* b = claimButton.get()) b->SetInteractable(left == 0 && !prizes.empty());
    if (Text* t = countdownText.get())
        t->SetText(left == 0
                       ? readyText
                       : fmt::format("{}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60));
    if (Text* t = prizeText.get()) {
        // With no prizes the index is -1, GetPrize returns null and the text is emptied.
        const TimedPrize* p = GetPrize(nextPrizeIndex());
        t->SetText(p ? fmt::format("{} {}", p->amount, p->unit) : std::string());
    }
}

}  // namespace dog
