#include "services/IntegrationTimedRewards.h"

#include "platform/engine/Console.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/timed_prizes/TimedPrizePackage.h"

namespace dog {

void IntegrationTimedRewards::Describe(TypeBuilder<IntegrationTimedRewards>& t) {
    t.Op("OnClaimPrizeTimedRewards", &IntegrationTimedRewards::OnClaimPrizeTimedRewards);
}

void IntegrationTimedRewards::OnEnable() {
    TimedPrizePackage* package = TimedPrizePackage::instance.get();
    if (!package) {
        world().console().Logf(
            "IntegrationTimedRewards on '{}': no TimedPrizePackage in the scene; prizes are not "
            "credited",
            object().Path());
        return;
    }
    Ref<IntegrationTimedRewards> self(this);
    listener_ = package->AddClaimListener([self](int index) {
        if (IntegrationTimedRewards* me = self.get()) me->OnClaimPrizeTimedRewards(index);
    });
}

void IntegrationTimedRewards::OnDisable() {
    if (TimedPrizePackage* package = TimedPrizePackage::instance.get(); package && listener_)
        package->RemoveClaimListener(listener_);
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
    store.SetInt(kRewardKey, store.GetInt(kRewardKey, 0) + prize->amount);
    store.Save();
}

}  // namespace dog
