/*
 * Turns a body entering the attack volume, or a blast around it, into damage on the opposing side.
 * Both paths meet in Hit, which checks side and status, deals the damage, shows the target on the
 * shooter's display and sends the flinch. Side, attack values and shooter are read at the moment
 * of each hit, so Setup has to come before the first contact.
 */
#include "platform/rpg_toolkit/AttackPart.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/EnemyHealthDisplay.h"

namespace dog {

void AttackPart::Setup(int attack, int magicAttack, std::string side, SceneObject* owner) {
    atk = attack;
    matk = magicAttack;
    shooterTag = std::move(side);
    shooter = owner;
}

// A shooterTag other than "Enemy", "Ally" included, counts as the player's side and opposes
// "Enemy" alone.
bool AttackPart::Opposes(const SceneObject& o) const {
    if (shooterTag == "Enemy") return o.CompareTag("Player") || o.CompareTag("Ally");
    return o.CompareTag("Enemy");
}

// True means an opposing character with a status was struck, not that it lost health: an evaded or
// guarded blow still flinches the target and uses up a non-penetrating part.
bool AttackPart::Hit(SceneObject& target) {
    if (!Opposes(target)) return false;
    auto* status = target.GetComponent<CharacterStatus>();
    if (!status) return false;
    status->TakeDamage(totalAttack(), element);
    if (shooter)
        if (auto* display = shooter->GetComponentInChildren<EnemyHealthDisplay>())
            display->Show(target);
    world().SendMessage(target, "Flinch", Value(Ref<SceneObject>(&object())));
    return true;
}

void AttackPart::OnVolumeEnter(Collider& other) {
    // Destruction waits for the end of the step; until then a spent part is inert.
    if (spent_ || !Hit(other.object())) return;
    if (hitEffect) world().Instantiate(hitEffect, transform().position(), transform().rotation());
    if (penetrate) return;
    spent_ = true;
    world().Destroy(&object());
}

// Neither reads spent_ nor ends the object, so the blast works after a contact hit too and the
// caller decides when the part goes away.
void AttackPart::ExplosionDamage() {
    if (bombEffect) world().Instantiate(bombEffect, transform().position(), transform().rotation());
    for (Collider* c :
         world().System<PhysicsWorld>().OverlapSphere(transform().position(), bombRadius))
        if (c) Hit(c->object());
}

// The names are strings of their own, so renaming a C++ member does not change the name it is
// registered under.
void AttackPart::Describe(TypeBuilder<AttackPart>& t) {
    using A = AttackPart;
    t.Field("atk", &A::atk)
        .Field("matk", &A::matk)
        .Field("attackType", &A::attackType)
        .Field("element", &A::element)
        .Field("shooterTag", &A::shooterTag)
        .Field("shooter", &A::shooter)
        .Field("hitEffect", &A::hitEffect)
        .Field("penetrate", &A::penetrate)
        .Field("bombEnable", &A::bombEnable)
        .Field("bombEffect", &A::bombEffect)
        .Field("bombRadius", &A::bombRadius)
        .Op("ExplosionDamage", &A::ExplosionDamage);
}

}  // namespace dog
