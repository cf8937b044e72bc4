#pragma once
// Makes its object's audio source follow the music switch each time it is
// shown (a scene's own music or ambience).
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SoundSetting : public Component {
  public:
    void OnEnable() override;
    static void Describe(TypeBuilder<SoundSetting>&) {}
};

}  // namespace dog
