/*
 * Keeps a character's combat numbers and turns blows, healing, experience and timed buffs into
 * changes of them. CalculateStatus sums base, added and buff values into the totals, and
 * TakeDamage reads the stored total, so a changed part counts only after that call. A blow that
 * brings health to zero goes on to Die, which announces the death, leaves the body and destroys
 * the object.
 */
#include "platform/rpg_toolkit/CharacterStatus.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/RpgPlayerRig.h"

namespace dog {

// A status on the same object as the RpgPlayerRig wins over others among the children. Without a
// rig, or with none beside it, the general search decides, and its result may be null.
CharacterStatus* CharacterStatus::Of(const SceneObject& character) {
    if (auto* rig = character.GetComponentInChildren<RpgPlayerRig>(true))
        if (auto* s = rig->GetComponent<CharacterStatus>()) return s;
    return character.GetComponentInChildren<CharacterStatus>(true);
}

// Name and totals are settled before OnStarted, so code there can rely on both.
void CharacterStatus::OnFirstRun() {
    if (!characterName.empty()) object().SetName(characterName);
    CalculateStatus();
    OnStarted();
}

// Health and mana are pulled down to their maximums here but never raised, so a higher maxHealth
// does not heal.
void CharacterStatus::CalculateStatus() {
    totalAtk = atk + addAtk + buffAtk;
    totalDef = def + addDef + buffDef;
    totalMatk = matk + addMatk + buffMatk;
    totalMdef = mdef + addMdef + buffMdef;
    health = std::min(health, maxHealth);
    mana = std::min(mana, maxMana);
}

// One call can grant several levels. With exp 260 and maxExp 100, the first leaves 160 and a
// maxExp of 125, the second leaves 35 and a maxExp of 156, where the loop stops.
void CharacterStatus::GainEXP(int amount) {
    exp += amount;
    // A guard against a zero or negative requirement levelling forever.
    while (maxExp > 0 && exp >= maxExp) {
        exp -= maxExp;
        ++level;
        maxExp += maxExp / 4;
        statusPoint += 5;
        skillPoint += 1;
    }
}

// Surplus is lost: health 90 healed by 30 with maxHealth 100 ends at 100.
void CharacterStatus::Heal(int hp, int mp) {
    health = std::min(health + hp, maxHealth);
    mana = std::min(mana + mp, maxMana);
}

// Null for an id outside 1 to 4, which ApplyBuff takes as nothing to do.
int* CharacterStatus::BuffField(int id) {
    switch (id) {
        case 1:
            return &buffDef;
        case 2:
            return &buffMdef;
        case 3:
            return &buffAtk;
        case 4:
            return &buffMatk;
        default:
            return nullptr;
    }
}

// A buff with the same id replaces the running amount instead of adding to it, and its time starts
// over. Different ids run side by side.
void CharacterStatus::ApplyBuff(int id, float seconds, int amount) {
    int* field = BuffField(id);
    if (!field) return;
    *field = amount;
    CalculateStatus();
    const std::string key = "buff" + std::to_string(id);
    // Without this the earlier timer would end a renewed buff too soon: a 10 s buff renewed after
    // 8 s would drop at 10 s instead of 18 s.
    world().CancelInvoke(*this, key);
    world().Invoke(
        *this, key,
        [id](Component& c) {
            // The component arrives as an argument and only the id is captured. That id passed the
            // check above, so BuffField cannot return null here.
            auto& s = static_cast<CharacterStatus&>(c);
            *s.BuffField(id) = 0;
            s.CalculateStatus();
        },
        seconds);
}

// Returns the outcome as text, either a word or the damage dealt. The checks run in order, so a
// dodging character that is also immortal reports "Evaded". Once dead, the raw amount comes back
// and nothing changes.
std::string CharacterStatus::TakeDamage(int amount, int element) {
    if (dead) return std::to_string(amount);
    if (dodge) return "Evaded";
    if (immortal) return "Invulnerable";
    if (block) return "Guard";
    if (autoGuard > 0 && world().random().Range(0, 100) <= autoGuard) return "Guard";
    // An element without an entry takes full damage.
    const bool known = element >= 0 && element < static_cast<int>(elementEffective.size());
    // Entries are percentages: amount 50 against totalDef 20 with an entry of 150 gives 4500,
    // which is 45 damage. The product is 64-bit because it can outgrow an int.
    const long long product =
        static_cast<long long>(amount - totalDef) * (known ? elementEffective[element] : 100);
    // A landed blow costs at least 1 health: amount 10 against totalDef 30 at 100 percent gives
    // -2000, which becomes 1.
    const int d = product < 100 ? 1 : static_cast<int>(product / 100);
    health -= d;
    OnHealthChanged();
    if (health <= 0) {
        health = 0;
        SetEnabled(false);
        // Set before Die, so a further blow dealt while the death message is handled returns at
        // the top instead of starting a second death.
        dead = true;
        Die();
    }
    return std::to_string(d);
}

void CharacterStatus::AddHealth(int amount) {
    health += amount;
}

void CharacterStatus::LeaveDeathBody() {
    if (deathBody) world().Instantiate(deathBody, transform().position(), transform().rotation());
}

// The message and the body come before Destroy, as both need the object: one as its target, the
// other for its position and rotation.
void CharacterStatus::Die() {
    if (!sendMsgWhenDead.empty()) world().SendMessage(object(), sendMsgWhenDead);
    LeaveDeathBody();
    world().Destroy(&object());
}

// Totals are registered beside their parts, but a value written to a total lasts only until the
// next CalculateStatus.
void CharacterStatus::Describe(TypeBuilder<CharacterStatus>& t) {
    using S = CharacterStatus;
    t.Field("characterName", &S::characterName)
        .Field("characterId", &S::characterId)
        .Field("level", &S::level)
        .Field("atk", &S::atk)
        .Field("def", &S::def)
        .Field("matk", &S::matk)
        .Field("mdef", &S::mdef)
        .Field("addAtk", &S::addAtk)
        .Field("addDef", &S::addDef)
        .Field("addMatk", &S::addMatk)
        .Field("addMdef", &S::addMdef)
        .Field("buffAtk", &S::buffAtk)
        .Field("buffDef", &S::buffDef)
        .Field("buffMatk", &S::buffMatk)
        .Field("buffMdef", &S::buffMdef)
        .Field("totalAtk", &S::totalAtk)
        .Field("totalDef", &S::totalDef)
        .Field("totalMatk", &S::totalMatk)
        .Field("totalMdef", &S::totalMdef)
        .Field("exp", &S::exp)
        .Field("maxExp", &S::maxExp)
        .Field("maxHealth", &S::maxHealth)
        .Field("health", &S::health)
        .Field("maxMana", &S::maxMana)
        .Field("mana", &S::mana)
        .Field("statusPoint", &S::statusPoint)
        .Field("skillPoint", &S::skillPoint)
        .Field("dead", &S::dead)
        .Field("immortal", &S::immortal)
        .Field("dodge", &S::dodge)
        .Field("block", &S::block)
        .Field("freeze", &S::freeze)
        .Field("silence", &S::silence)
        .Field("autoGuard", &S::autoGuard)
        .Field("elementEffective", &S::elementEffective)
        .Field("deathBody", &S::deathBody)
        .Field("sendMsgWhenDead", &S::sendMsgWhenDead)
        .Field("spawnPointName", &S::spawnPointName)
        .Op("CalculateStatus", &S::CalculateStatus)
        .Op("GainEXP", &S::GainEXP)
        .Op("AddHealth", &S::AddHealth)
        .Op("Die", &S::Die);
}

}  // namespace dog
