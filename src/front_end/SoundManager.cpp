/*
 * Keeps one sound manager alive across scenes and plays the game's effects and music through its
 * audio sources. The first object created claims the shared instance and is marked persistent; a
 * later copy removes itself. Effects go through OneShot, which logs a missing source, while the
 * music methods quietly do nothing without one.
 */
#include "front_end/SoundManager.h"

#include "platform/engine/SceneObject.h"

namespace dog {

void SoundManager::OnCreate() {
    if (instance && instance.get() != this) {
        // The first scene was loaded again. Deactivate before destroying so the
        // copy's sources never start (its music would play over the real one).
        object().SetActive(false);
        world().Destroy(&object());
        return;
    }
    // Reached when the slot is empty or already holds this object, so a claimed instance is never
    // replaced by a copy.
    instance = this;
    world().MarkPersistent(object());
}

// A discarded copy is destroyed too; without this test it would clear the reference to the manager
// still in use.
void SoundManager::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// The text in what only names the source in the log line; it does not affect which sound plays.
void SoundManager::OneShot(const Ref<AudioSource>& source, const std::string& clip,
                           const char* what) {
    if (AudioSource* s = source.get())
        s->PlayOneShot(clip);
    else
        world().console().Logf("SoundManager on '{}' has no {} source; the sound is skipped",
                               object().Path(), what);
}

void SoundManager::PlayButtonClick() {
    OneShot(buttonclick, btnclick, "buttonclick");
}
void SoundManager::PlayPopUpSound() {
    OneShot(popupsource, PopUp, "popupsource");
}
void SoundManager::PlaySceneChangeSound() {
    OneShot(SceneChangeSoundSource, SceneChangeSound, "SceneChangeSoundSource");
}
void SoundManager::PlayDogBuySound() {
    OneShot(DogBuySource, DogBuy, "DogBuySource");
}

void SoundManager::BackGroundSound() {
    if (AudioSource* s = bgsoundsource.get()) s->Play();
}

// The argument says whether music is on, so 0 mutes and 1 unmutes, the reverse of what the name
// suggests. Other values are ignored.
void SoundManager::Mute(int i) {
    if (i != 0 && i != 1) return;
    if (AudioSource* s = bgsoundsource.get()) s->SetMute(i == 0);
}

// Sets the volume and not the mute flag: 0 gives silence, 1 gives kMusicVolume. The menu's faces
// follow musicMuted, which reads the flag alone.
void SoundManager::BGSoundVolume(int i) {
    if (i != 0 && i != 1) return;
    if (AudioSource* s = bgsoundsource.get()) s->SetVolume(i == 1 ? kMusicVolume : 0.0f);
}

// Without a music source this reports not muted, so the menu shows its music-on face.
bool SoundManager::musicMuted() const {
    AudioSource* s = bgsoundsource.get();
    return s && s->mute();
}

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    using S = SoundManager;
    t.Field("btnclick", &S::btnclick)
        .Field("PopUp", &S::PopUp)
        .Field("bgsound", &S::bgsound)
        .Field("SceneChangeSound", &S::SceneChangeSound)
        .Field("DogBuy", &S::DogBuy)
        .Field("buttonclick", &S::buttonclick)
        .Field("popupsource", &S::popupsource)
        .Field("bgsoundsource", &S::bgsoundsource)
        .Field("SceneChangeSoundSource", &S::SceneChangeSoundSource)
        .Field("DogBuySource", &S::DogBuySource)
        .Op("PlayButtonClick", &S::PlayButtonClick)
        .Op("PlayPopUpSound", &S::PlayPopUpSound)
        .Op("PlaySceneChangeSound", &S::PlaySceneChangeSound)
        .Op("PlayDogBuySound", &S::PlayDogBuySound)
        .Op("BackGroundSound", &S::BackGroundSound)
        .Op("Mute", &S::Mute)
        .Op("BGSoundVolume", &S::BGSoundVolume);
}

}  // namespace dog
