#include "characters/DogController.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchControls.h"

namespace dog {

void DogController::OnCreate() {
    instance = this;
}

void DogController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void DogController::OnFirstRun() {
    if (int layer = LayerFromName("Animal"); layer >= 0) object().SetLayer(layer);
    Allow = true;
    if (auto* capsule = GetComponent<CapsuleCollider>()) {
        playerCollider = capsule;
        centerValues = capsule->center;
    } else {
        world().console().Logf(
            "DogController on '{}': the dog has no CapsuleCollider; jumps will not lift it",
            object().Path());
    }
    rb = GetComponent<Rigidbody>();
    if (!rb)
        world().console().Logf(
            "DogController on '{}': the dog has no Rigidbody; jumps will not push it",
            object().Path());
    if (Button* b = Eatbtn.get()) {
        Ref<DogController> self(this);
        b->AddListener([self] {
            if (DogController* d = self.get()) d->Eat();
        });
    }
}

// Held, not pressed: both states are asked for again every frame the buttons
// stay down, "Attack" first, so "Fire1" lets "Fire2" through even mid-jump.
void DogController::OnFrame() {
    if (!Allow) return;
    const auto& controls = world().System<TouchControls>();
    Animator* a = animator.get();
    if (!a && !warnedAnimator_ && (controls.GetButton("Fire1") || controls.GetButton("Fire2"))) {
        world().console().Logf(
            "DogController on '{}' has no animator; the attack and jump will not play",
            object().Path());
        warnedAnimator_ = true;
    }
    if (controls.GetButton("Fire1")) {
        // An attack cuts a jump short: its landing event will not come, so land
        // the capsule here or it would stay lifted until the next jump.
        if (Jump) RestoreCapsule();
        Jump = false;
        if (auto* attack = GetComponent<SphereCollider>()) attack->SetEnabled(true);
        if (a) a->Play("Attack");
    }
    if (controls.GetButton("Fire2") && !Jump)
        if (a) a->Play("Jump");
}

void DogController::StartJump() {
    Jump = true;
    world().console().Log("JumpCalled");
    if (CapsuleCollider* c = playerCollider.get()) c->center = jumpCenter;
    if (Rigidbody* body = rb.get()) body->AddRelativeForce(kJumpImpulse, ForceMode::Impulse);
}

void DogController::FinishJump() {
    Jump = false;
    RestoreCapsule();  // first: standing the body back up would wake it
    if (Rigidbody* body = rb.get()) body->Sleep();
}

// The lifted capsule let the body sink by the lift while it carried the dog;
// putting the capsule back alone would leave the body that far in the ground
// (asleep, nothing pushes it out). So the body is stood back on the ground
// under it: the standing capsule's lowest point goes to the first surface
// below the capsule's centre, or, with no ground in reach, up by the lift.
void DogController::RestoreCapsule() {
    CapsuleCollider* c = playerCollider.get();
    if (!c) return;
    Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    const float lift = (t.rotation() * ((c->center - centerValues) * scale)).y;
    c->center = centerValues;
    if (!rb.get()) return;
    glm::vec3 at = t.position() + glm::vec3(0, lift, 0);
    // Half the standing capsule's height below its centre (upright dog).
    const float below = c->direction == 1
                            ? std::max(c->height * 0.5f, c->radius) * std::abs(scale.y)
                            : c->radius * std::max(std::abs(scale.x), std::abs(scale.z));
    const float centreY = (t.rotation() * (centerValues * scale)).y;
    auto& physics = world().System<PhysicsWorld>();
    physics.SyncTransforms();
    const glm::vec3 from = at + glm::vec3(0, centreY, 0);
    for (const RaycastHit& hit :
         physics.RaycastAll(from, {0, -1, 0}, below + kGroundReach, kDefaultRaycastLayers)) {
        bool own = false;  // the dog's own colliders (and its children's)
        for (const SceneObject* o = &hit.collider->object(); o && !own; o = o->parent())
            own = o == &object();
        if (own) continue;
        at.y = hit.point.y + below - centreY;
        break;
    }
    t.SetPosition(at);
    physics.SyncTransforms();  // the move wakes the body now, before the landing puts it to sleep
}

void DogController::Eat() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        world().console().Log("DogController.Eat: no level manager in the scene; nothing eats");
        return;
    }
    world().console().Logf("{}", gm->activedogno);
    ActivePlayer* dog = gm->Dog(gm->activedogno);
    SceneObject* player = dog ? dog->Player.get() : nullptr;
    if (!player) return;
    Animator* a = nullptr;
    if (auto* other = player->GetComponent<DogController>()) a = other->animator.get();
    if (!a) a = player->GetComponentInChildren<Animator>(true);
    if (!a) {
        world().console().Logf("dog '{}' has no Animator; \"Eating\" does not play",
                               player->Path());
        return;
    }
    a->Play("Eating");
}

void DogController::Describe(TypeBuilder<DogController>& t) {
    t.Field("animator", &DogController::animator)
        .Field("Jump", &DogController::Jump)
        .Field("Eatbtn", &DogController::Eatbtn)
        .Field("Allow", &DogController::Allow)
        .Field("jumpCenter", &DogController::jumpCenter)
        .Op("StartJump", &DogController::StartJump)
        .Op("FinishJump", &DogController::FinishJump)
        .Op("Eat", &DogController::Eat);
}

}  // namespace dog
