#pragma once
// A tutorial course trigger: when the dog walks in, the two lamp posts beside
// the path start their animators (they fall), and a second later the crash
// is heard.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class AudioSource;

class TutorialTrigger : public Component {
  public:
    static constexpr double kSoundDelay = 1;  // s from the entry to `Lightsfell`

    Ref<SceneObject> leftpool;  // objects whose Animator is enabled
    Ref<SceneObject> rightpool;
    Ref<AudioSource> Lightsfell;

    void OnVolumeEnter(Collider& other) override;
    static void Describe(TypeBuilder<TutorialTrigger>& t);

  private:
    void PlayLightsfell();
};

}  // namespace dog
