/*
 * Listens for prize claims and adds each prize's amount to a stored total. Listen is tried on
 * enable and again on the first run, and OnDisable undoes it; listening_ and listener_ are set and
 * cleared together, so they tell whether a subscription exists and on which package. A claim then
 * reaches OnClaimPrizeTimedRewards with the prize's index.
 */
#include "services/IntegrationTimedRewards.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void IntegrationTimedRewards::Describe(TypeBuilder<IntegrationTimedRewards>& t) {
    t.Op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::OnEnable() {
    // The package may sit later in the scene and not be created yet; the first run tries again.
    Listen(false);
}

void IntegrationTimedRewards::OnFirstRun() {
    Listen(true);
}

void IntegrationTimedRewards::Listen(bool reportMissing) {
    TimedPrizePackage* package = TimedPrizePackage::instance.get();
    // When enabling already subscribed to this package, the first run stops here; a second
    // listener would credit each claim twice.
    if (listener_ && listening_.get() == package) return;
    // Drops a subscription to a previous package before a new one is made.
    OnDisable();
    if (!package) {
        if (reportMissing)
            world().console().Logf(
                "IntegrationTimedRewards on '{}': no TimedPrizePackage in the scene; prizes are "
                "not credited",
                object().Path());
        return;
    }
    // The callback holds a Ref instead of a bare pointer, so a claim arriving after this component
    // is gone finds null and does nothing.
    Ref<IntegrationTimedRewards> self(this);
    listener_ = package->AddClaimListener([self](int index) {
        if (IntegrationTimedRewards* me = self.get()) me->OnClaimPrizeTimedRewards(index);
    });
    listening_ = package;
}

void IntegrationTimedRewards::OnDisable() {
    if (TimedPrizePackage* package = listening_.get(); package && listener_)
        package->RemoveClaimListener(listener_);
    listening_ = nullptr;
    listener_ = 0;
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
    TimedPrizePackage* package = TimedPrizePackage::instance.get();
    const TimedPrize* prize = package ? package->GetPrize(index) : nullptr;
    if (!prize) {
        world().console().Logf("IntegrationTimedRewards: no prize {}; nothing credited", index);
        return;
    }
    world().console().Logf("{} {}", prize->unit, prize->amount);
    SettingsStore& store = world().store();
    // Added in 64 bits and then clamped: 2147483000 plus 1000 is stored as 2147483647 instead of
    // overflowing. The unit plays no part, so prizes of different units share one total.
    long long sum = static_cast<long long>(store.GetInt(kRewardKey, 0)) + prize->amount;
    store.SetInt(kRewardKey,
                 static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())));
    // The prize is on disk before the player can close the app.
    store.Save();
}

}  // namespace dog
