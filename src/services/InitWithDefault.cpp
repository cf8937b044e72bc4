#include "services/InitWithDefault.h"

#include "platform/analytics/AnalyticsService.h"

namespace dog {

// The continuation runs on the analytics thread: it touches only the service's
// default app and the console, both safe from there.
void InitWithDefault::OnCreate() {
    AnalyticsService* analytics = &world().System<AnalyticsService>();
    Console* console = &world().console();
    analytics->CheckAndFixDependenciesAsync([analytics, console](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            analytics->DefaultInstance();
            return;
        }
        console->Errorf("Could not resolve all analytics dependencies: {}",
                        DependencyStatusName(status));
    });
}

}  // namespace dog
