#pragma once
// A level's decision point (its `ChoiceTrigger`): the dog that walks in is
// held where it stands, the controls hide and the choice panel opens. It
// switches itself off, so the choice is offered once per visit.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class PlayerDetectForChoice : public Component {
  public:
    Ref<SceneObject> ChoicePanel;

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<PlayerDetectForChoice>& t);
};

}  // namespace dog
