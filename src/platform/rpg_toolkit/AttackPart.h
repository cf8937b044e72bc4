#pragma once
// The damage part of a spawned attack object (a swing, a bullet, a skill).
// The spawner calls Setup with its attack values, side tag and itself.
//
// Contract:
//   A body entering the object's volume whose tag is on the other side
//   ("Enemy" against "Player"/"Ally" and the reverse) and that has a
//   CharacterStatus takes totalAttack() damage of `element` and gets "Flinch"
//   (no receiver needed); hitEffect is left there; unless penetrate the object
//   ends, and hits nothing more even when it touched several bodies in the
//   same step. A penetrating part hits on every entry.
//   ExplosionDamage() leaves bombEffect and damages every opposing character
//   within bombRadius.
#include <string>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

enum class AttackKind { Physic, Magic };

class AttackPart : public Component {
  public:
    int atk = 0, matk = 0;
    AttackKind attackType = AttackKind::Physic;
    int element = 0;  // index into the target's elementEffective
    std::string shooterTag = "Player";
    Ref<SceneObject> shooter;  // the owner
    TemplateRef hitEffect;
    bool penetrate = false;
    bool bombEnable = false;
    TemplateRef bombEffect;
    float bombRadius = 20.0f;  // m

    void Setup(int attack, int magicAttack, std::string side, SceneObject* owner);
    int totalAttack() const { return attackType == AttackKind::Magic ? matk : atk; }
    bool Opposes(const SceneObject& other) const;
    void ExplosionDamage();

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<AttackPart>& t);

  private:
    bool Hit(SceneObject& target);
    bool spent_ = false;  // a non-penetrating part that already hit
};

}  // namespace dog
