/*
 * Sets the neighbouring audio source to SoundManager's playing level, 0.15, once at creation; it
 * does not follow later changes to the music source's volume.
 */
#include "front_end/VolumeController.h"

#include "front_end/SoundManager.h"
#include "platform/engine/SceneObject.h"

namespace dog {

void VolumeController::OnCreate() {
    if (AudioSource* own = GetComponent<AudioSource>())
        own->SetVolume(SoundManager::kMusicVolume);
    else
        world().console().Logf("VolumeController on '{}' has no AudioSource beside it",
                               object().Path());
}

}  // namespace dog
