/*
 * Offers two button actions: go to a named scene, or store a level and go to "Loading". PlayLevel
 * ends in Go, so both share the click sound and the scene request.
 */
#include "front_end/PlaceholderScreen.h"

#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/engine/World.h"

namespace dog {

void PlaceholderScreen::Go(std::string scene) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
    world().LoadScene(scene);
}

void PlaceholderScreen::PlayLevel(int level) {
    GameData::SetCurrentLevel(world().store(), level);
    Go("Loading");
}

void PlaceholderScreen::Describe(TypeBuilder<PlaceholderScreen>& t) {
    t.Op("Go", &PlaceholderScreen::Go).Op("PlayLevel", &PlaceholderScreen::PlayLevel);
}

}  // namespace dog
