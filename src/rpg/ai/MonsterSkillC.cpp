/*
 * Makes a monster cast a random skill from its list at intervals. After a short start-up wait,
 * OnFrame counts up to delay and starts UseSkill, which shows the cast effect, passes the skill to
 * the MonsterBrain and waits out the cast and recovery times. The onSkill_ flag stops the counter
 * meanwhile, so delay runs from the end of one skill to the start of the next.
 */
#include "rpg/ai/MonsterSkillC.h"

#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/MonsterBrain.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void MonsterSkillC::OnFirstRun() {
    if (!mainModel) mainModel = &object();
    StartSequence(Begin());
}

Sequence MonsterSkillC::Begin() {
    co_await WaitSeconds(1.5);
    begin_ = true;
}

void MonsterSkillC::OnFrame() {
    if (RpgGlobals::freezeAll || !begin_ || onSkill_) return;
    if (wait_ >= delay) {
        // Reset before the sequence starts, so a monster whose status is frozen skips this turn
        // and waits a full delay again.
        wait_ = 0;
        StartSequence(UseSkill());
    } else {
        wait_ += world().time().deltaTime();
    }
}

Sequence MonsterSkillC::UseSkill() {
    if (auto* st = GetComponent<CharacterStatus>(); st && st->freeze) co_return;
    if (skillSet.empty()) co_return;
    const int n = static_cast<int>(skillSet.size());
    // The result indexes skillSet directly, so it has to stay within 0 to n - 1.
    const int i = n > 1 ? world().random().Range(0, n) : 0;
    // A copy: the list may change in the scene while the cast runs.
    const SkillSetting skill = skillSet[i];
    onSkill_ = true;
    if (skill.castEffect) {
        Transform& m = mainModel ? mainModel->transform() : transform();
        SceneObject& e = world().Instantiate(skill.castEffect, m.position(), m.rotation());
        // Parented to the monster so that the effect moves along with it during the cast.
        e.SetParent(&object(), true);
        eff_ = &e;
    }
    if (auto* brain = GetComponent<MonsterBrain>())
        brain->CastSkill(skill.skillPrefab, skill.castTime, skill.delayTime, skill.skillAnimation,
                         skillDistance, skill.spawnAtPlayer);
    else
        world().console().Logf("MonsterSkillC on '{}' has no MonsterBrain to cast '{}'",
                               object().Path(), skill.skillName);
    co_await WaitSeconds(skill.castTime);
    // A skill without a castEffect leaves eff_ null, hence the test.
    if (SceneObject* e = eff_.get()) world().Destroy(e);
    eff_ = nullptr;
    co_await WaitSeconds(skill.delayTime);
    onSkill_ = false;
}

void MonsterSkillC::SkillSetting::Describe(TypeBuilder<SkillSetting>& t) {
    using S = SkillSetting;
    t.Field("skillName", &S::skillName)
        .Field("skillPrefab", &S::skillPrefab)
        .Field("skillAnimation", &S::skillAnimation)
        .Field("castEffect", &S::castEffect)
        .Field("castTime", &S::castTime)
        .Field("delayTime", &S::delayTime)
        .Field("spawnAtPlayer", &S::spawnAtPlayer);
}

void MonsterSkillC::Describe(TypeBuilder<MonsterSkillC>& t) {
    using M = MonsterSkillC;
    t.Field("mainModel", &M::mainModel)
        .Field("skillDistance", &M::skillDistance)
        .Field("delay", &M::delay)
        .Field("skillSet", &M::skillSet);
}

}  // namespace dog
