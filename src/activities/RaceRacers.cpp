/*
 * Gives the race components small steps on racers and HUD objects. Halt, SetActive, Play and
 * PlayRunSound do nothing when their target is absent, while Start takes a reference and needs a
 * racer that was already found. Racers are looked up by tag on each call and no pointer is kept
 * between calls. PlayerTouches changes nothing: it compares bounding boxes to answer whether the
 * player is at the line.
 */
#include "activities/RaceRacers.h"

#include <string>

#include "activities/GenericTargetMovement.h"
#include "level/GUIManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog::race {

SceneObject* Find(World& world, std::string_view tag) {
    return world.FindWithTag(tag);
}

void Start(SceneObject& racer) {
    if (auto* mover = racer.GetComponent<GenericTargetMovement>()) mover->SetEnabled(true);
    if (auto* animator = racer.GetComponent<Animator>()) animator->Play("Run");
}

void Halt(SceneObject* racer, std::string_view state) {
    if (!racer) return;
    if (auto* mover = racer->GetComponent<GenericTargetMovement>()) mover->SetEnabled(false);
    if (auto* animator = racer->GetComponent<Animator>()) animator->Play(std::string(state));
}

void Halt(World& world, std::string_view tag, std::string_view state) {
    // Find may return null, which the pointer overload accepts, so a tag without a live racer
    // needs no check by the caller.
    Halt(Find(world, tag), state);
}

void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}

void Play(const Ref<AudioSource>& source) {
    if (AudioSource* a = source.get()) a->Play();
}

void PlayRunSound(bool on) {
    GUIManager* gui = GUIManager::instance.get();
    AudioSource* run = gui ? gui->dogrunsound.get() : nullptr;
    if (!run) return;
    if (on)
        run->Play();
    else
        run->Stop();
}

bool PlayerTouches(World& world, const Collider& finish) {
    SceneObject* player = Find(world, kPlayerTag);
    if (!player) return false;
    // The physics reports a touch a few centimetres before the shapes meet.
    constexpr float kSlack = 0.05f;  // m
    Bounds line = finish.bounds();
    // Widens the line's box by 0.05 m on each side: a dog whose box ends 0.03 m short of it still
    // counts as touching, one that ends 0.08 m short does not.
    line.min -= kSlack;
    line.max += kSlack;
    for (auto* c : player->GetComponents<Collider>()) {
        if (!c->live()) continue;
        // The boxes touch only if their ranges overlap on all axes at once; equal edges count as
        // overlap. One matching collider is enough, so a dog made of several shapes is covered.
        const Bounds b = c->bounds();
        if (glm::all(glm::lessThanEqual(b.min, line.max)) &&
            glm::all(glm::lessThanEqual(line.min, b.max)))
            return true;
    }
    return false;
}

}  // namespace dog::race
