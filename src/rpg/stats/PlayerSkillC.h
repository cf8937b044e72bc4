#pragma once
// On the player character: casts the skills of its shortcut slots. A skill id
// is an index into skillData (0 is the empty slot). UseSkill(slot) (a shortcut
// button) spends the skill's mana, makes its skillPrefab in front of the
// player as the player's own attack (a summon, a bite, a bolt) and starts its
// cool-down; a skill cooling down or too dear does nothing but say so. Each
// shortcut widget shows its skill's icon and name, or the seconds left.
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "rpg/data/SkillDataC.h"

namespace dog {

class PlayerSkillC : public Component {
  public:
    Ref<SkillDataC> skillData;
    std::vector<Ref<SkillShortCutUI>> shortcuts;  // one widget per shortcut slot
    float spawnAhead = 1.0f;                      // m in front of the player

    void UseSkill(int slot);
    float coolDownLeft(int slot) const;  // s

    void OnFrame() override;
    static void Describe(TypeBuilder<PlayerSkillC>& t);

  private:
    const SkillSetting* SkillIn(int slot) const;
    SceneObject& Player() const;
    std::vector<double> readyAt_;  // game time each slot may cast again
};

}  // namespace dog
