#pragma once
// The loading screen: loads `sceneName` asynchronously when it first runs and
// samples the load's progress onto `fillerBar` once a second (the bar shows
// nothing between samples). The new scene swaps itself in when ready.
#include <memory>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"

namespace dog {

class Loading : public Component {
  public:
    static constexpr double kSampleEvery = 1.0;  // game seconds between bar updates

    std::string sceneName;  // the "Loading" scene sets "MainScene"
    Ref<Image> fillerBar;

    void OnFirstRun() override;
    // Follows one load until it is in (or has failed); the bar takes its progress every second.
    Sequence Track(std::shared_ptr<AsyncLoad> load);

    static void Describe(TypeBuilder<Loading>& t);
};

}  // namespace dog
