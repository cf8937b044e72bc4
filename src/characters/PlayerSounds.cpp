/*
 * Plays the five dog sounds through PlayOn, which reports a source that is not set. Running and
 * humping are coupled by GameManager's `humpsound` flag: the run sound sets it and the humping
 * sound uses it up. Bark, jump and walk have no such condition.
 */
#include "characters/PlayerSounds.h"

#include "level/GameManager.h"
#include "platform/engine/Audio.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// Indexed like the `which` argument of PlayOn.
constexpr const char* kSources[] = {"barkingsource", "jumpsource", "walksource", "runsource",
                                    "humpingsource"};
}  // namespace

// `which` is used only for the error report; it must be 0 to 4 and stand for the same source as
// `source`.
void PlayerSounds::PlayOn(const Ref<AudioSource>& source, const std::string& clip, int which) {
    if (AudioSource* s = source.get()) {
        s->PlayOneShot(clip);
        return;
    }
    ContentError(kSources[which],
                 fmt::format("PlayerSounds on '{}': {} is not set; '{}' is not heard",
                             object().Path(), kSources[which], clip));
}

void PlayerSounds::playbarkingsound() {
    PlayOn(barkingsource, barkingsound, 0);
}
void PlayerSounds::playjumpSound() {
    PlayOn(jumpsource, jumpSound, 1);
}
void PlayerSounds::playwalksource() {
    PlayOn(walksource, walksound, 2);
}

void PlayerSounds::playrunsource() {
    PlayOn(runsource, runsound, 3);
    // Arms the humping sound even if the run sound itself had no source. Setting the flag again
    // changes nothing, so two run sounds in a row still allow one humping sound.
    if (GameManager* gm = GameManager::instance.get()) gm->humpsound = true;
}

void PlayerSounds::playhumpingsource() {
    GameManager* gm = GameManager::instance.get();
    // Without a level manager the humping sound stays silent, with no error.
    if (!gm || !gm->humpsound) return;
    PlayOn(humpingsource, humpingsound, 4);
    // After one run sound, the first call plays and clears the flag; a second call returns above.
    gm->humpsound = false;
}

void PlayerSounds::Describe(TypeBuilder<PlayerSounds>& t) {
    t.Field("barkingsound", &PlayerSounds::barkingsound)
        .Field("jumpSound", &PlayerSounds::jumpSound)
        .Field("walksound", &PlayerSounds::walksound)
        .Field("runsound", &PlayerSounds::runsound)
        .Field("humpingsound", &PlayerSounds::humpingsound)
        .Field("barkingsource", &PlayerSounds::barkingsource)
        .Field("jumpsource", &PlayerSounds::jumpsource)
        .Field("walksource", &PlayerSounds::walksource)
        .Field("runsource", &PlayerSounds::runsource)
        .Field("humpingsource", &PlayerSounds::humpingsource)
        .Op("playbarkingsound", &PlayerSounds::playbarkingsound)
        .Op("playjumpSound", &PlayerSounds::playjumpSound)
        .Op("playwalksource", &PlayerSounds::playwalksource)
        .Op("playrunsource", &PlayerSounds::playrunsource)
        .Op("playhumpingsource", &PlayerSounds::playhumpingsource);
}

}  // namespace dog
