/*
 * Maps one ad payment record onto a single analytics event, taking source, unit, format and value
 * from the record while platform and currency are constants.
 */
#include "ads/AdImpression.h"

#include "platform/analytics/AnalyticsService.h"

namespace dog {

void LogAdImpression(World& world, const secondary::AdInfo& info) {
    // The revenue is passed on without conversion, so it is reported as an amount in US dollars.
    world.System<AnalyticsService>().LogEvent("ad_impression",
                                              {{"ad_platform", std::string("AppLovin")},
                                               {"ad_source", info.NetworkName},
                                               {"ad_unit_name", info.AdUnitIdentifier},
                                               {"ad_format", info.AdFormat},
                                               {"value", info.Revenue},
                                               {"currency", std::string("USD")}});
}

}  // namespace dog
