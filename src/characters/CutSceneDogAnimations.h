#pragma once
// Plays "Attack" on the chosen dog's cutscene copy (the swing ride and the
// cutscenes ask for it). The newest created is `instance`.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;

class CutSceneDogAnimations : public Component {
  public:
    static inline Ref<CutSceneDogAnimations> instance;

    std::vector<Ref<SceneObject>> Dog;  // one cutscene dog per dog index 0..3

    Animator* animator() const;  // the chosen copy's, after first run

    void PlayDogAnimation();

    void OnCreate() override;
    void OnDestroy() override;
    void OnFirstRun() override;
    static void Describe(TypeBuilder<CutSceneDogAnimations>& t);

  private:
    Ref<Animator> anim;
};

}  // namespace dog
