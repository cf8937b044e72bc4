#pragma once
// Credits each claimed timed prize to "MY_REWARD_KEY" (a running sum), while
// its object is enabled; a claim while it is disabled is not credited.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiListeners.h"
#include "platform/timed_prizes/TimedPrizePackage.h"

namespace dog {

class IntegrationTimedRewards : public Component {
  public:
    static constexpr const char* kRewardKey = "MY_REWARD_KEY";

    void OnEnable() override;    // listens to the package's claims
    void OnFirstRun() override;  // ... or now, when the package came alive after us
    void OnDisable() override;   // stops listening
    void OnClaimPrizeTimedRewards(int index);

    static void Describe(TypeBuilder<IntegrationTimedRewards>& t);

  private:
    void Listen(bool reportMissing);
    Ref<TimedPrizePackage> listening_;  // the package our listener sits on
    ListenerId listener_ = 0;
};

}  // namespace dog
