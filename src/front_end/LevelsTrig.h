#pragma once
// A free-roam level trigger: a volume in the town (its object tagged
// "levelonetriggerd") that offers one career level to the dog that enters it.
// The dog's TriggersToLevel does the offering; this only names the level.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class LevelsTrig : public Component {
  public:
    static constexpr const char* kTag = "levelonetriggerd";

    int levlsid = 0;  // the career level offered, 0..10

    void OnCreate() override;  // reports a level or a tag the offer cannot use

    static void Describe(TypeBuilder<LevelsTrig>& t);
};

}  // namespace dog
