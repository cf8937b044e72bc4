/*
 * Registers four component types under fixed names.
 */
#include "services/Prompts.h"

#include "services/InitWithDefault.h"
#include "services/IntegrationTimedRewards.h"
#include "services/PrivacyPolicy.h"
#include "services/RateUsStarManager.h"

namespace dog {

void RegisterPrompts(TypeRegistry& registry) {
    // The names are plain strings, so renaming a class does not change the name it is registered
    // under; both need editing.
    registry.Register<IntegrationTimedRewards>("IntegrationTimedRewards");
    registry.Register<RateUsStarManager>("RateUsStarManager");
    registry.Register<PrivacyPolicy>("PrivacyPolicy");
    registry.Register<InitWithDefault>("InitWithDefault");
}

}  // namespace dog
