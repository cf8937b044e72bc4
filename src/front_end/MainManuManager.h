#pragma once
// The main menu: Play, the music switch (two faces, exactly one shown), and the
// exit and reset pop-ups. The pop-ups only show and hide panels; only a
// confirmed reset touches the store.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class MainManuManager : public Component {
  public:
    Ref<SceneObject> ExitPopUp;
    Ref<SceneObject> ResetPopUp;
    Ref<SceneObject> MusicOn;   // face shown while the music plays
    Ref<SceneObject> MusicOff;  // face shown while it is muted

    // Shows the face that matches the persistent music source's mute flag.
    void OnEnable() override;

    void PlayBtnClick();  // scene-change sound, DogSelection, "MainMenu_Play"
    void playbtnClickSound();
    void MusicOnOff(int i);  // 1 music on, 0 off, anything else nothing
    void ExitPopUpOpen();
    void ExitPopUpClose();
    void ExitPopUpYes();  // quits the application
    void ResetPopUpOpen();
    void ResetPopUpClose();
    void ResetYes();  // deletes every key, then back to "Firstloading"

    static void Describe(TypeBuilder<MainManuManager>& t);

  private:
    void ShowFaces(bool muted);
};

}  // namespace dog
