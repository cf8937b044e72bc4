#pragma once
// The "ad_impression" analytics event for one revenue payment of SecondaryAdSdk.
#include "platform/ads/SecondaryAdSdk.h"

namespace dog {
void LogAdImpression(World& world, const secondary::AdInfo& info);
}  // namespace dog
