#include "level/LevelSuccess.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace dog {

namespace {
// The object a collider moves with: its body's, else its own.
const SceneObject* Owner(const Collider& c) {
    if (const Rigidbody* rb = c.attachedRigidbody()) return &rb->object();
    return &c.object();
}
}  // namespace

void LevelSuccess::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // A collider listed already left without an exit (switched off and on
    // between two steps); one switched off or gone has left too.
    std::erase_if(inside_,
                  [&](const Ref<Collider>& c) { return !c || !c->live() || c.get() == &other; });
    const SceneObject* owner = Owner(other);
    bool already = std::any_of(inside_.begin(), inside_.end(),
                               [&](const Ref<Collider>& c) { return Owner(*c) == owner; });
    inside_.emplace_back(&other);
    if (already) return;
    if (GameManager* gm = GameManager::instance.get())
        gm->CheckSuccess();
    else
        world().console().Logf(
            "LevelSuccess on '{}': no GameManager in the scene; the goal is not counted",
            object().Path());
}

void LevelSuccess::OnVolumeExit(Collider& other) {
    std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
}

void LevelSuccess::OnDisable() {
    inside_.clear();
}

// Contacts end without exits when a collider is switched off, its object
// deactivated or destroyed: the dog's (it left), or the volume's own (all
// left). Whoever still stands there when it is back enters afresh.
void LevelSuccess::OnPhysicsStep() {
    if (inside_.empty()) return;
    for (Collider* own : object().GetComponents<Collider>())
        if (!own->live()) {
            inside_.clear();
            return;
        }
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c || !c->live(); });
}

}  // namespace dog
