#pragma once
// The one sound manager: interface sounds on dedicated sources and the music
// source's mute (the menu's music switch) and volume (silent or playing).
// Created by the first scene and kept across every load; a later copy removes
// itself when created. Nothing here is stored: the switch lasts until the app
// closes.
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class SoundManager : public Component {
  public:
    static inline Ref<SoundManager> instance;

    static constexpr float kMusicVolume = 0.15f;  // playing; silent is 0

    // Clips (asset names).
    std::string btnclick;
    std::string PopUp;
    std::string bgsound;  // the music source's clip is set on the source; kept for the scene
    std::string SceneChangeSound;
    std::string DogBuy;

    // Sources.
    Ref<AudioSource> buttonclick;
    Ref<AudioSource> popupsource;
    Ref<AudioSource> bgsoundsource;  // the music; its mute flag is the music switch
    Ref<AudioSource> SceneChangeSoundSource;
    Ref<AudioSource> DogBuySource;

    void OnCreate() override;
    void OnDestroy() override;

    void PlayButtonClick();  // overlaps whatever the click source plays
    void PlayPopUpSound();
    void PlaySceneChangeSound();
    void PlayDogBuySound();
    void BackGroundSound();     // starts the music source
    void Mute(int i);           // 1 unmute, 0 mute, anything else nothing
    void BGSoundVolume(int i);  // 1 playing (0.15), 0 silent, anything else nothing

    // The music switch as the menu shows it (false without a music source).
    bool musicMuted() const;

    static void Describe(TypeBuilder<SoundManager>& t);

  private:
    void OneShot(const Ref<AudioSource>& source, const std::string& clip, const char* what);
};

}  // namespace dog
