#pragma once
// The end of a level's closing cutscene: the cutscene (by a signal) lets its
// dog walk off, the dog barks, and 7 s of game time later a panel pops up,
// however long the cutscene itself still runs.
#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiCanvas.h"

namespace dog {

class EndCutScene : public Component {
  public:
    static constexpr double kPanelDelay = 7;  // s of game time from the dog's release to the panel

    Ref<SceneObject> Dog;     // a cutscene dog with a GenericTargetMovement
    Ref<Canvas> UnlockPanel;  // enabled after kPanelDelay
    Ref<AudioSource> Dogbarking;
    Ref<AudioSource> PopupSound;

    void EnableDogMovement();  // bound in the cutscene

    static void Describe(TypeBuilder<EndCutScene>& t);

  private:
    Sequence ShowPanelLater();
};

}  // namespace dog
