#pragma once
// LevelStartInsAd: on the level-start instruction panel; when the panel is enabled it asks the ad
// front for `ShowNAtiveBannerAd2_levelstart`. The screen code makes the other half of the pair.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelStartInsAd : public Component {
  public:
    void OnEnable() override;

    static void Describe(TypeBuilder<LevelStartInsAd>&) {}
};

}  // namespace dog
