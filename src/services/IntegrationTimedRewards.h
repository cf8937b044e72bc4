#pragma once
// Credits each claimed timed prize to "MY_REWARD_KEY" (a running sum), while
// its object is enabled; a claim while it is disabled is not credited.
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiListeners.h"

namespace dog {

class IntegrationTimedRewards : public Component {
  public:
    static constexpr const char* kRewardKey = "MY_REWARD_KEY";

    void OnEnable() override;   // listens to the package's claims
    void OnDisable() override;  // stops listening
    void OnClaimPrizeTimedRewards(int index);

    static void Describe(TypeBuilder<IntegrationTimedRewards>& t);

  private:
    ListenerId listener_ = 0;
};

}  // namespace dog
