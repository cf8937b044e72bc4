#pragma once
// AppOpenManager: loads, and on request shows, the app-open ad of SecondaryAdSdk.
// While it is up the secondary top banner is hidden.
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AppOpenManager : public Component {
  public:
    static inline Ref<AppOpenManager> Instance;  // the last created one

    std::string AppOpenAdUnitId;  // from the ad configuration

    void OnCreate() override;
    void OnFirstRun() override;  // asks for the first load
    void OnDestroy() override;
    void ShowAdIfReady();

    static void Describe(TypeBuilder<AppOpenManager>& t);

  private:
    bool subscribed_ = false;  // the four handlers, once: one event per payment
};

}  // namespace dog
