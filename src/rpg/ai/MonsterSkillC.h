#pragma once
// Skill casting for an enemy driven by the toolkit's brain: 1.5 s after it
// starts, and then every `delay` seconds while no cast of its own runs, it
// picks a skill (at random when there are several), shows the skill's cast
// effect on the enemy for castTime and asks the brain to cast it.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class MonsterSkillC : public Component {
  public:
    struct SkillSetting {
        std::string skillName;
        TemplateRef skillPrefab;
        std::string skillAnimation;  // clip (or animator state) name
        TemplateRef castEffect;      // shown on the enemy while it casts
        float castTime = 0.5f;       // s
        float delayTime = 1.5f;      // s after the cast
        bool spawnAtPlayer = false;
        static void Describe(TypeBuilder<SkillSetting>& t);
    };

    Ref<SceneObject> mainModel;  // own object by default
    float skillDistance = 4.5f;  // m
    float delay = 2.0f;          // s between casts
    std::vector<SkillSetting> skillSet = std::vector<SkillSetting>(1);

    bool begun() const { return begin_; }
    bool onSkill() const { return onSkill_; }

    void OnFirstRun() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<MonsterSkillC>& t);

  private:
    Sequence Begin();
    Sequence UseSkill();

    bool begin_ = false, onSkill_ = false;
    float wait_ = 0.0f;
    Ref<SceneObject> eff_;  // the cast effect now shown
};

}  // namespace dog
