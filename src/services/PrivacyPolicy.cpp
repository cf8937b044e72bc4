/*
 * Handles the two answers to a pop-up: accepting stores a flag and hides the object, while
 * quitting stores nothing.
 */
#include "services/PrivacyPolicy.h"

#include "front_end/SoundManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void PrivacyPolicy::Describe(TypeBuilder<PrivacyPolicy>& t) {
    t.Op("AcceptPolicy", &PrivacyPolicy::AcceptPolicy).Op("Exit", &PrivacyPolicy::Exit);
}

void PrivacyPolicy::AcceptPolicy() {
    world().store().SetInt(kAcceptedKey, 1);
    // The sound is optional: without a SoundManager the answer still counts.
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
    object().SetActive(false);
}

void PrivacyPolicy::Exit() {
    world().System<Application>().Quit();
}

}  // namespace dog
