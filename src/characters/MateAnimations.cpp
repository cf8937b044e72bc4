/*
 * Steps through the list by index: the first run starts it, and each completion event moves it on.
 */
#include "characters/MateAnimations.h"

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

void MateAnimations::OnFirstRun() {
    world().console().Log(object().name());
    animator = GetComponent<Animator>();
    PlayNextAnimation();
}

void MateAnimations::PlayNextAnimation() {
    // Also covers an empty list, where there is no element to index.
    if (currentAnimationIndex_ >= static_cast<int>(animationNames.size())) return;
    if (Animator* a = animator.get())
        a->Play(animationNames[static_cast<std::size_t>(currentAnimationIndex_)]);
    else
        ContentError("animator", fmt::format("MateAnimations on '{}' has no Animator; its list "
                                             "of states does not play",
                                             object().Path()));
    // Moves on whether or not the state could be played.
    ++currentAnimationIndex_;
}

void MateAnimations::OnAnimationComplete() {
    PlayNextAnimation();
    // With three names, the event that plays index 2 leaves the index at 3; it becomes 0 here, so
    // the following event plays the first again.
    if (currentAnimationIndex_ >= static_cast<int>(animationNames.size()))
        currentAnimationIndex_ = 0;
}

void MateAnimations::Describe(TypeBuilder<MateAnimations>& t) {
    t.Field("animationNames", &MateAnimations::animationNames)
        .Op("PlayNextAnimation", &MateAnimations::PlayNextAnimation)
        .Op("OnAnimationComplete", &MateAnimations::OnAnimationComplete);
}

}  // namespace dog
