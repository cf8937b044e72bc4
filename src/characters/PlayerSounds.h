#pragma once
// A playable dog's sounds, each fired by an animation event of its clips and
// played as an overlapping one-shot on its own source. The humping sound
// plays at most once after each run sound (the level manager's `humpsound`).
#include <string>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class AudioSource;

class PlayerSounds : public Component {
  public:
    std::string barkingsound, jumpSound, walksound, runsound, humpingsound;  // clip names
    Ref<AudioSource> barkingsource, jumpsource, walksource, runsource, humpingsource;

    void playbarkingsound();
    void playjumpSound();
    void playwalksource();
    void playrunsource();      // also arms the humping sound
    void playhumpingsource();  // only when armed; disarms it

    static void Describe(TypeBuilder<PlayerSounds>& t);

  private:
    void PlayOn(const Ref<AudioSource>& source, const std::string& clip, int which);
};

}  // namespace dog
