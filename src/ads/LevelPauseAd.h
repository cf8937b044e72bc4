#pragma once
// LevelPauseAd: on the pause panel; when the panel is disabled it asks the ad
// front for `HideNAtiveBannerAd3_Info_Pause`. The screen code makes the other half of the pair.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelPauseAd : public Component {
  public:
    void OnDisable() override;

    static void Describe(TypeBuilder<LevelPauseAd>&) {}
};

}  // namespace dog
