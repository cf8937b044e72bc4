#pragma once
// LevelFailedAd: on the level-failed panel; when the panel is disabled it asks the ad
// front for `HideNAtiveBannerAd4_Failed`. The screen code makes the other half of the pair.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelFailedAd : public Component {
  public:
    void OnDisable() override;

    static void Describe(TypeBuilder<LevelFailedAd>&) {}
};

}  // namespace dog
