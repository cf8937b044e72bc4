#pragma once
// Plays the player character's animator states on request: the combat
// sequences (attack combo, magic skill, dodge roll, guard) call
// AttackAnimation with the state to show.
#include <string>

#include "characters/JoystickCanvas.h"
#include "platform/engine/Animator.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class PlayerMecanimAnimationC : public Component {
  public:
    Ref<Animator> animator;  // assign in the scene
    std::string moveHorizontalState = "horizontal";
    std::string moveVerticalState = "vertical";
    std::string jumpState = "jump";
    Ref<JoystickCanvas> joyStick;

    void OnFirstRun() override;  // an unset animator comes from mainModel's
    void AttackAnimation(std::string anim);
    void PlayAnim(std::string anim);

    static void Describe(TypeBuilder<PlayerMecanimAnimationC>& t);

  private:
    Ref<SceneObject> player, mainModel;  // mainModel is never set: assign the animator
    Ref<Component> controller, stat;
    bool jumping = false, attacking = false, flinch = false;
    float moveHorizontal = 0, moveVertical = 0;
};

}  // namespace dog
