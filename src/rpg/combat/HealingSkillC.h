#pragma once
// A heal-and-buff skill effect: when it first runs it heals (with a random
// spread), leaves its effect and applies its buff to the caster, or, with an
// effectRadius, to every character of the caster's side within it; then it ends.
#include <string>

#include "platform/engine/Codecs.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class HealingSkillC : public Component {
  public:
    // The number is the toolkit's buff id.
    enum class buff { None = 0, Barrier = 1, MagicBarrier = 2, Brave = 3, Faith = 4 };

    int hpRestore = 0;  // replaced by the varied amount at each application
    int variance = 15;  // percent of spread, 1..100 when applied
    TemplateRef Popup;
    buff buffs = buff::None;
    int statusAmount = 0;
    float statusDuration = 5.5f;  // s
    std::string shooterTag = "Player";
    TemplateRef hitEffect;
    float effectRadius = 0.0f;  // m; 0 = the caster only

    // hpRestore * R / 100 with R uniform in [100 - v, 99 + v], v = variance clamped to 1..100.
    static int VariedAmount(int hpRestore, int variance, Random& random);
    bool SameSide(const SceneObject& o) const;

    void OnFirstRun() override;
    static void Describe(TypeBuilder<HealingSkillC>& t);

  private:
    void Apply(SceneObject& target);
};

}  // namespace dog
