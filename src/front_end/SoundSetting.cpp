/*
 * Copies the mute flag of the shared music source to the audio source beside this component on
 * each enable; a switch flipped while the object stays enabled is not followed until the next
 * enable.
 */
#include "front_end/SoundSetting.h"

#include "front_end/SoundManager.h"
#include "platform/engine/SceneObject.h"

namespace dog {

void SoundSetting::OnEnable() {
    AudioSource* own = GetComponent<AudioSource>();
    if (!own) {
        world().console().Logf(
            "SoundSetting on '{}' has no AudioSource beside it; nothing follows the music switch",
            object().Path());
        return;
    }
    // With no manager or no music source, the own mute flag keeps its value.
    if (SoundManager* s = SoundManager::instance.get())
        if (AudioSource* music = s->bgsoundsource.get()) own->SetMute(music->mute());
}

}  // namespace dog
