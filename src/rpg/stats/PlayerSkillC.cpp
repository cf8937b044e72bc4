/*
 * Casts skills from numbered slots and keeps the slot widgets up to date. A slot leads to an id in
 * the character's SkillWindow, and the id to an entry in skillData; UseSkill and OnFrame both
 * resolve it through SkillIn, so they agree on what a slot holds. UseSkill writes the time a slot
 * is ready again into readyAt_, and coolDownLeft turns that into the seconds that block a cast and
 * show on the widget.
 */
#include "rpg/stats/PlayerSkillC.h"

#include <cmath>
#include <string>

#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/SkillWindow.h"

namespace dog {

// The character is the root of this object (the component may sit on a child).
SceneObject& PlayerSkillC::Player() const {
    SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    return *root;
}

// Looks the slot up afresh on each call, so a change in the window's skill list shows at once.
// Null stands for an empty slot, a slot out of range, or a missing window or table.
const SkillSetting* PlayerSkillC::SkillIn(int slot) const {
    const auto* window = Player().GetComponentInChildren<SkillWindow>(true);
    const SkillDataC* data = skillData.get();
    if (!window || !data || slot < 0 || slot >= static_cast<int>(window->skill.size()))
        return nullptr;
    const int id = window->skill[slot];
    // Id 0 and negative ids count as empty, and so does an id past the table: with 5 entries, ids
    // 1 to 4 are usable.
    if (id <= 0 || id >= static_cast<int>(data->skill.size())) return nullptr;
    return &data->skill[id];
}

float PlayerSkillC::coolDownLeft(int slot) const {
    // readyAt_ grows only when a slot is cast, so a slot past its end has not been cast yet and
    // has no wait.
    if (slot < 0 || slot >= static_cast<int>(readyAt_.size())) return 0.0f;
    const double left = readyAt_[slot] - world().time().time();
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

void PlayerSkillC::UseSkill(int slot) {
    const SkillSetting* skill = SkillIn(slot);
    if (!skill) {
        world().console().Logf("skill slot {} is empty", slot);
        return;
    }
    if (coolDownLeft(slot) > 0) {
        world().console().Logf("{} is cooling down", skill->skillName);
        return;
    }
    SceneObject& player = Player();
    CharacterStatus* status = CharacterStatus::Of(player);
    if (!status || status->dead) return;
    if (status->mana < skill->manaCost) {
        world().console().Logf("not enough mana for {}", skill->skillName);
        return;
    }
    // The last check before anything is spent: a refused cast costs neither mana nor cool-down.
    if (!skill->skillPrefab) {
        world().console().Logf("skill '{}' has no skillPrefab; nothing is cast", skill->skillName);
        return;
    }
    status->mana -= skill->manaCost;
    // SkillIn has already ruled out a negative slot. A first cast from slot 3 grows the list to 4
    // and leaves slots 0 to 2 at 0.0, which counts as ready.
    if (readyAt_.size() <= static_cast<std::size_t>(slot)) readyAt_.resize(slot + 1, 0.0);
    // The wait belongs to the slot, not the skill: another skill put in this slot inherits it, and
    // the same skill in a second slot does not.
    readyAt_[slot] = world().time().time() + skill->coolDown;
    const Transform& t = player.transform();
    // The player's rotation turns the local forward offset into a world one, so the cast appears
    // ahead whichever way the player faces.
    const glm::vec3 at = t.position() + t.rotation() * glm::vec3(0, 0, spawnAhead);
    SceneObject& cast = world().Instantiate(skill->skillPrefab, at, t.rotation());
    if (auto* attack = cast.GetComponent<AttackPart>())
        attack->Setup(status->totalAtk, status->totalMatk, "Player", &player);
    world().console().Logf("{} cast", skill->skillName);
}

void PlayerSkillC::OnFrame() {
    for (std::size_t i = 0; i < shortcuts.size(); ++i) {
        SkillShortCutUI* ui = shortcuts[i].get();
        if (!ui) continue;
        const SkillSetting* skill = SkillIn(static_cast<int>(i));
        const float left = coolDownLeft(static_cast<int>(i));
        if (Image* icon = ui->skillIcon.get()) icon->sprite = skill ? skill->iconSprite : "";
        if (SceneObject* shade = ui->coolDownBackground.get()) shade->SetActive(left > 0);
        // Rounded up, so 2.3 s left reads 3 and the last fraction of a second reads 1; a running
        // cool-down does not show 0.
        if (Text* text = ui->coolDownText.get())
            text->SetText(left > 0 ? std::to_string(static_cast<int>(std::ceil(left)))
                          : skill  ? skill->skillName
                                   : "");
    }
}

void PlayerSkillC::Describe(TypeBuilder<PlayerSkillC>& t) {
    t.Field("skillData", &PlayerSkillC::skillData)
        .Field("shortcuts", &PlayerSkillC::shortcuts)
        .Field("spawnAhead", &PlayerSkillC::spawnAhead)
        .Op("UseSkill", &PlayerSkillC::UseSkill);
}

}  // namespace dog
