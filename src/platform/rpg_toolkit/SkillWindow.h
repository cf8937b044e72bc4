#pragma once
// The player's skills: shortcut slots and the learned list (skill ids, 0 =
// empty). AssignAllSkill() rebuilds the shortcuts from the learned list:
// a shortcut whose skill is not learned is emptied.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class SkillWindow : public Component {
  public:
    std::vector<int> skill = std::vector<int>(8, 0);           // shortcut slots
    std::vector<int> skillListSlot = std::vector<int>(16, 0);  // learned skills

    void AssignAllSkill();
    static void Describe(TypeBuilder<SkillWindow>& t);
};

}  // namespace dog
