#pragma once
// The offer of the reward dog (dog index 2) in the middle of a level: the dog
// that walks in is held, the controls hide and the offer panel opens. Its
// video button runs GameManager.rewardDog; the swap closes and removes the
// offer (closePanel, Des). It stays until then, so walking back in offers again.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class DogChangeReward : public Component {
  public:
    static inline Ref<DogChangeReward> ins;  // set anew by every load of the scene

    Ref<SceneObject> ChoicePanel;  // the offer panel

    void OnCreate() override;
    void OnDestroy() override;
    void OnVolumeEnter(Collider& other) override;

    // Controls back, input locks released (the dog now played and dog 2).
    // It does not hide the panel: the close button's binding does.
    void closePanel();
    void Des();  // the offer and its panel go

    static void Describe(TypeBuilder<DogChangeReward>& t);
};

}  // namespace dog
