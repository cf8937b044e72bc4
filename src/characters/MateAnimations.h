#pragma once
// A character that plays a list of its animator's states one after another,
// for ever: each listed state raises "OnAnimationComplete" at its end (an
// animation event), which plays the next and wraps to the first after the last.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class Animator;

class MateAnimations : public Component {
  public:
    std::vector<std::string> animationNames;  // animator states, in playing order

    int currentAnimationIndex() const { return currentAnimationIndex_; }

    void PlayNextAnimation();
    void OnAnimationComplete();  // animation event at the end of each listed state

    void OnFirstRun() override;
    static void Describe(TypeBuilder<MateAnimations>& t);

  private:
    Ref<Animator> animator;
    int currentAnimationIndex_ = 0;
};

}  // namespace dog
