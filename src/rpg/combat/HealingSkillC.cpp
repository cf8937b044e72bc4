/*
 * Heals and buffs its targets once, in the first run, and then destroys itself. That run picks the
 * targets, either those of the same side inside an overlap sphere or just the AttackPart's
 * shooter, and hands them to Apply, which heals, shows the amount, spawns the effect and adds the
 * buff.
 */
#include "rpg/combat/HealingSkillC.h"

#include <algorithm>

#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"

namespace dog {

int HealingSkillC::VariedAmount(int hp, int v, Random& random) {
    v = std::clamp(v, 1, 100);
    // For v = 15 the roll is 85 to 114, so 200 hp becomes 170 to 228; the integer division drops
    // any fraction.
    const int r = random.Range(100 - v, 100 + v);  // max exclusive: up to 99 + v
    return hp * r / 100;
}

// Allies count as the player's side, but only enemies as an enemy's. Any other shooterTag matches
// nobody, so an area heal then reaches no one.
bool HealingSkillC::SameSide(const SceneObject& o) const {
    if (shooterTag == "Player") return o.CompareTag("Player") || o.CompareTag("Ally");
    if (shooterTag == "Enemy") return o.CompareTag("Enemy");
    return false;
}

void HealingSkillC::OnFirstRun() {
    if (effectRadius > 0) {
        for (Collider* c :
             world().System<PhysicsWorld>().OverlapSphere(transform().position(), effectRadius))
            if (c && SameSide(c->object())) Apply(c->object());
    } else if (auto* a = GetComponent<AttackPart>(); a && a->shooter) {
        // The caster needs no side check; without an AttackPart or a shooter, nobody is served.
        Apply(*a->shooter);
    }
    // At the end of the step, so every target above was served.
    world().Destroy(&object());
}

void HealingSkillC::Apply(SceneObject& target) {
    auto* status = target.GetComponent<CharacterStatus>();
    const glm::vec3 at = target.transform().position();
    if (hpRestore > 0) {
        hpRestore = VariedAmount(hpRestore, variance, world().random());
        if (status) status->Heal(hpRestore, 0);
        if (Popup) {
            SceneObject& p = world().Instantiate(Popup, at, transform().rotation());
            if (auto* text = p.GetComponentInChildren<Text>(true))
                text->text = std::to_string(hpRestore);
        }
    }
    // This and the buff lie outside the heal branch, so a skill with hpRestore 0 can still use
    // them. The effect keeps its template's rotation, while the popup takes the skill's.
    if (hitEffect) world().Instantiate(hitEffect, at, hitEffect.root->transform().rotation());
    if (buffs != buff::None && status)
        status->ApplyBuff(static_cast<int>(buffs), statusDuration, statusAmount);
}

void HealingSkillC::Describe(TypeBuilder<HealingSkillC>& t) {
    using H = HealingSkillC;
    t.Field("hpRestore", &H::hpRestore)
        .Field("variance", &H::variance)
        .Field("Popup", &H::Popup)
        .Field("buffs", &H::buffs)
        .Field("statusAmount", &H::statusAmount)
        .Field("statusDuration", &H::statusDuration)
        .Field("shooterTag", &H::shooterTag)
        .Field("hitEffect", &H::hitEffect)
        .Field("effectRadius", &H::effectRadius);
}

}  // namespace dog
