#pragma once
// A fighting character's status: level, stats, health, mana, experience and
// death. The base of the game's status additions (health bars, level hooks):
// override the virtual hooks rather than the operations.
//
// Contract:
//   CalculateStatus()  recomputes the totals (base + additions); health and
//                      mana are kept within the new maxima.
//   GainEXP(n)         exp grows by n; each time it reaches maxExp the level
//                      rises by one, exp drops by maxExp, maxExp grows by a
//                      quarter, and 5 status points and 1 skill point are given.
//   Heal(hp, mp)       each grows by its amount, capped at its total maximum.
//   ApplyBuff(id, s, n) buff 1 barrier (defence), 2 magic barrier (magic
//                      defence), 3 brave (attack), 4 faith (magic attack) adds
//                      n to that total for s game seconds; again restarts it
//                      with the new n. Other ids do nothing.
//   TakeDamage(n, e)   a dead character takes nothing ("n"); dodge "Evaded",
//                      immortal "Invulnerable", block "Guard", and so does a
//                      roll of 0..99 at most autoGuard; otherwise
//                      d = (n - totalDef) * elementEffective[e] / 100, or 1 when
//                      that product is below 100, comes off health; at 0 the
//                      character is switched off, marked dead and dies.
//                      Returns the pop-up text (d in decimal).
//   AddHealth(n)       health grows by n, with no cap.
//   Die()              sends sendMsgWhenDead (no receiver needed), leaves a
//                      copy of deathBody at its pose and destroys its object.
//
// A status switched off (SetEnabled(false)) still takes damage when called:
// only its hooks stop.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class CharacterStatus : public Component {
  public:
    std::string characterName;  // becomes the object's name when not empty
    int characterId = 0;
    int level = 1;
    int atk = 5, def = 5, matk = 5, mdef = 5;                      // base stats
    int addAtk = 0, addDef = 0, addMatk = 0, addMdef = 0;          // equipment and buffs
    int buffAtk = 0, buffDef = 0, buffMatk = 0, buffMdef = 0;      // timed buffs
    int totalAtk = 5, totalDef = 5, totalMatk = 5, totalMdef = 5;  // recalculated
    int exp = 0, maxExp = 100;  // experience and what the next level needs
    int maxHealth = 100, health = 100, maxMana = 100, mana = 100;
    int statusPoint = 0, skillPoint = 0;  // unspent
    bool dead = false, immortal = false, dodge = false, block = false;
    bool freeze = false, silence = false;  // abnormal states brains test
    int autoGuard = 0;                     // hidden stat: percent chance to guard a hit
    // Damage taken per element (Normal, Fire, Ice, Earth, Lightning), percent.
    std::vector<int> elementEffective = std::vector<int>(5, 100);
    TemplateRef deathBody;        // left where the character died
    std::string sendMsgWhenDead;  // message to its own object at death
    std::string spawnPointName;   // where a scene change places it

    // The status that keeps a player's level, experience and save: the one on
    // its rig when a rig rides it (its own status then only fights), else its
    // own or the first below it.
    static CharacterStatus* Of(const SceneObject& character);

    virtual void CalculateStatus();
    void GainEXP(int amount);
    void Heal(int hp, int mp);
    void ApplyBuff(int id, float seconds, int amount);
    std::string TakeDamage(int amount, int element = 0);
    virtual void AddHealth(int amount);
    virtual void Die();

    void OnFirstRun() override;
    static void Describe(TypeBuilder<CharacterStatus>& t);

  protected:
    virtual void OnStarted() {}        // at first run, once the totals are known
    virtual void OnHealthChanged() {}  // after damage came off health, before any death
    void LeaveDeathBody();             // the copy of deathBody, when set

  private:
    int* BuffField(int id);
};

}  // namespace dog
