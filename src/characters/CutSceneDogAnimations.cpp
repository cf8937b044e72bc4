/*
 * Finds the chosen copy's Animator once, at first run, and plays the attack on it when asked.
 * Unlike CutSceneDog it keeps that result, so a later change of dog is not followed.
 */
#include "characters/CutSceneDogAnimations.h"

#include "characters/CutSceneDog.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

void CutSceneDogAnimations::OnCreate() {
    instance = this;
}

void CutSceneDogAnimations::OnDestroy() {
    // If a second component was created after this one, instance already points to it and must
    // survive this one's end.
    if (instance.get() == this) instance = nullptr;
}

void CutSceneDogAnimations::OnFirstRun() {
    const int i = CutSceneDog::ChosenDog(world());
    // An index outside the list leaves anim empty, which is reported just below.
    SceneObject* copy = i >= 0 && i < static_cast<int>(Dog.size())
                            ? Dog[static_cast<std::size_t>(i)].get()
                            : nullptr;
    if (copy) anim = copy->GetComponentInChildren<Animator>(true);
    if (!anim)
        ContentError("animator", fmt::format("CutSceneDogAnimations on '{}': no Animator on the "
                                             "cutscene copy of dog {}; its attack does not play",
                                             object().Path(), i));
}

Animator* CutSceneDogAnimations::animator() const {
    return anim.get();
}

void CutSceneDogAnimations::PlayDogAnimation() {
    // Does nothing before first run or when no Animator was found.
    if (Animator* a = anim.get()) a->Play("Attack");
}

void CutSceneDogAnimations::Describe(TypeBuilder<CutSceneDogAnimations>& t) {
    t.Field("Dog", &CutSceneDogAnimations::Dog)
        .Op("PlayDogAnimation", &CutSceneDogAnimations::PlayDogAnimation);
}

}  // namespace dog
