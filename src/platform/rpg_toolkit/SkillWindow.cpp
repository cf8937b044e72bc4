/*
 * Empties shortcuts whose skill is no longer learned: with only skill 9 learned, {5, 9} becomes
 * {0, 9}, and slots keep their positions.
 */
#include "platform/rpg_toolkit/SkillWindow.h"

#include <algorithm>

namespace dog {

void SkillWindow::AssignAllSkill() {
    for (int& s : skill)
        if (s != 0 &&
            std::find(skillListSlot.begin(), skillListSlot.end(), s) == skillListSlot.end())
            s = 0;
}

void SkillWindow::Describe(TypeBuilder<SkillWindow>& t) {
    t.Field("skill", &SkillWindow::skill)
        .Field("skillListSlot", &SkillWindow::skillListSlot)
        .Op("AssignAllSkill", &SkillWindow::AssignAllSkill);
}

}  // namespace dog
