/*
 * Shows, places and animates the one cutscene copy that matches the chosen dog, and switches a
 * separate cat's mover. Each dog operation goes through chosenCopy, which asks ChosenDog again and
 * looks the index up in dogs. Nothing is cached, so a changed choice redirects the next operation,
 * but only OnFirstRun makes a copy active. Where the copy or a component on it is absent, the
 * operation reports a content error and the cutscene goes on.
 */
#include "characters/CutSceneDog.h"

#include "activities/GenericTargetMovement.h"
#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// Position and rotation only: the copy keeps its own scale.
void CopyPose(const SceneObject& from, SceneObject& to) {
    to.transform().SetPosition(from.transform().position());
    to.transform().SetRotation(from.transform().rotation());
}
}  // namespace

int CutSceneDog::ChosenDog(World& world) {
    // The running level's choice wins over the stored one; without a manager or a stored value the
    // answer is dog 0.
    if (GameManager* gm = GameManager::instance.get()) return gm->activedogno;
    return world.store().GetInt(keys::PlayerSelected, 0);
}

SceneObject* CutSceneDog::chosenCopy() {
    const int i = ChosenDog(world());
    // The range is checked while i is still signed, since -1 cast to size_t would be a huge index.
    // With four entries, 0 to 3 pass and 4 gives null, as does an entry whose Dog is empty.
    SceneObject* copy = i >= 0 && i < static_cast<int>(dogs.size())
                            ? dogs[static_cast<std::size_t>(i)].Dog.get()
                            : nullptr;
    if (!copy)
        ContentError("copy", fmt::format("CutSceneDog on '{}' has no copy of dog {}; the cutscene "
                                         "shows no dog",
                                         object().Path(), i));
    return copy;
}

void CutSceneDog::OnFirstRun() {
    world().console().Logf("{}", ChosenDog(world()));
    SceneObject* copy = chosenCopy();
    if (!copy) return;
    copy->SetActive(true);
    if (SceneObject* at = Dogpos.get()) CopyPose(*at, *copy);
}

// Switching the animator off and on again restarts it at the new place.
void CutSceneDog::UpdateDogPos(SceneObject* Pos) {
    world().console().Log("UpdatePosition");
    SceneObject* copy = chosenCopy();
    if (!copy) return;
    SetAnimator(false);
    // A null Pos is reported but does not return early, because the animator was just switched off
    // and has to come back on below.
    if (Pos)
        CopyPose(*Pos, *copy);
    else
        ContentError("pos", fmt::format("CutSceneDog on '{}': UpdateDogPos was given no place",
                                        object().Path()));
    EnableAnimator();
}

void CutSceneDog::EnableAnimator() {
    SetAnimator(true);
}

// Looks the copy up itself, so EnableAnimator also works when called on its own, outside
// UpdateDogPos.
void CutSceneDog::SetAnimator(bool on) {
    SceneObject* copy = chosenCopy();
    if (!copy) return;
    if (Animator* a = copy->GetComponentInChildren<Animator>(true))
        a->SetEnabled(on);
    else
        ContentError("animator", fmt::format("CutSceneDog on '{}': the copy '{}' has no Animator",
                                             object().Path(), copy->Path()));
}

// The mover is looked for on the copy itself, whereas the Animator may sit on one of its children.
void CutSceneDog::EnableGenericMovement() {
    SceneObject* copy = chosenCopy();
    if (!copy) return;
    if (auto* mover = copy->GetComponent<GenericTargetMovement>())
        mover->SetEnabled(true);
    else
        ContentError("mover", fmt::format("CutSceneDog on '{}': the copy '{}' has no "
                                          "GenericTargetMovement",
                                          object().Path(), copy->Path()));
}

void CutSceneDog::EnableGenericMovementOfCat() {
    SetCatMover(true);
}

void CutSceneDog::DisableGenericMovementOfCat() {
    SetCatMover(false);
}

void CutSceneDog::SetCatMover(bool on) {
    SceneObject* cat = catModle.get();
    // An empty catModle and a cat without a mover both end as null here and share one message.
    auto* mover = cat ? cat->GetComponent<GenericTargetMovement>() : nullptr;
    if (mover)
        mover->SetEnabled(on);
    else
        ContentError("cat", fmt::format("CutSceneDog on '{}': no cat with a GenericTargetMovement "
                                        "in catModle",
                                        object().Path()));
}

// SetAnimator and SetCatMover are left out; their on/off flag is reached through the operations
// that fix its value.
void CutSceneDog::Describe(TypeBuilder<CutSceneDog>& t) {
    t.Field("dogs", &CutSceneDog::dogs)
        .Field("catModle", &CutSceneDog::catModle)
        .Field("Dogpos", &CutSceneDog::Dogpos)
        .Op("UpdateDogPos", &CutSceneDog::UpdateDogPos)
        .Op("EnableAnimator", &CutSceneDog::EnableAnimator)
        .Op("EnableGenericMovement", &CutSceneDog::EnableGenericMovement)
        .Op("EnableGenericMovementOfCat", &CutSceneDog::EnableGenericMovementOfCat)
        .Op("DisableGenericMovementOfCat", &CutSceneDog::DisableGenericMovementOfCat);
}

}  // namespace dog
