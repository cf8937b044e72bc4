/*
 * Runs the career level screen from one stored number, "SavedLevel". On first run it hides the
 * overlays of the unlocked levels, offers the next one for a video and greys the later ones. A tap
 * on the offer asks the ad front for a rewarded video, whose callback raises "SavedLevel" by one
 * and moves the offer up a level. Every read of the key here goes through StoredSavedLevel, so the
 * other methods can count on a value from 0 to 11.
 */
#include "front_end/LevelSelectionManager.h"

#include <string>

#include "ads/MediationManager.h"
#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
const glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 kWhite{1.0f};
// May be null when no sound manager exists, so callers test it and go on silently.
SoundManager* Sound() {
    return SoundManager::instance.get();
}
}  // namespace

// Brings an out-of-range value to the nearer end: -3 gives 0 and 40 gives 11. The store itself is
// not corrected here, so a bad value is logged again at each call until something overwrites it.
int LevelSelectionManager::StoredSavedLevel(World& world) {
    const int saved = world.store().GetInt(keys::SavedLevel);
    if (saved >= 0 && saved <= kLastSaved) return saved;
    const int sound = saved < 0 ? 0 : kLastSaved;
    world.console().Logf(
        "LevelSelection: stored \"SavedLevel\" {} is outside 0..{}; the screen shows {}", saved,
        kLastSaved, sound);
    return sound;
}

// With 4 stored it writes and returns 5; with 10 or 11 it writes nothing. It is static and needs
// only the world, so a reward can be granted without a living screen.
std::optional<int> LevelSelectionManager::UnlockNextLevel(World& world) {
    const int saved = StoredSavedLevel(world);
    if (saved >= kLastLevel) {
        world.console().Log(
            "LevelSelection: every career level is already unlocked; the video unlocks nothing");
        return std::nullopt;
    }
    const int now = saved + 1;
    world.store().SetInt(keys::SavedLevel, now);
    world.System<AnalyticsService>().LogEvent("Unlock_Level_With_Video :Level NO :" +
                                              std::to_string(now));
    return now;
}

// Null means there is nothing to change: the level is outside the list or its reference is empty.
// Callers rely on this when they ask for saved + 1, which is 11 or 12 once the career is through.
SceneObject* LevelSelectionManager::Overlay(int level) const {
    if (level < 0 || static_cast<std::size_t>(level) >= WatchVideo.size()) return nullptr;
    return WatchVideo[static_cast<std::size_t>(level)].get();
}

void LevelSelectionManager::HideOverlaysUpTo(int level) {
    // "SavedLevel" 11 has no overlay 11: the list's end bounds the step.
    for (int i = 0; i <= level; ++i)
        if (SceneObject* o = Overlay(i)) o->SetActive(false);
}

// Changes only the button and the tint; whether the overlay is active is left to the caller. An
// overlay lacking a Button or an Image gets just the other half.
void LevelSelectionManager::SetOffer(int level, bool offered) {
    SceneObject* o = Overlay(level);
    if (!o) return;
    if (Button* b = o->GetComponent<Button>()) b->SetInteractable(offered);
    if (Image* img = o->GetComponent<Image>()) img->color = offered ? kWhite : kGrey;
}

// With 3 stored, overlays 0 to 3 are hidden, 5 to 10 are greyed and 4 is switched on and offered.
// With 10 or 11 stored the greying loop does not run.
void LevelSelectionManager::OnFirstRun() {
    const int saved = StoredSavedLevel(world());
    HideOverlaysUpTo(saved);
    for (int i = saved + 2; i <= kLastLevel; ++i) SetOffer(i, false);
    if (SceneObject* offer = Overlay(saved + 1)) {
        offer->SetActive(true);
        SetOffer(saved + 1, true);
    }
}

void LevelSelectionManager::PlayLevel(int level) {
    world().System<AnalyticsService>().LogEvent("LevelSelection_Play_No :" + std::to_string(level));
    if (SoundManager* s = Sound()) s->PlayButtonClick();
    GameData::SetCurrentLevel(world().store(), level);
    world().LoadScene("Loading");
}

void LevelSelectionManager::UnlockWithWatchVideo(int /*unlockno*/) {
    if (SoundManager* s = Sound()) s->PlayButtonClick();
    MediationManager* ads = MediationManager::Instance.get();
    if (!ads) {
        world().console().Log(
            "LevelSelection: no ad front in this session; the unlock video is not shown");
        return;
    }
    // An earned reward still unlocks the level if the screen has gone meanwhile.
    Ref<LevelSelectionManager> self(this);
    // Taken now because the callback cannot ask a vanished component for its world; the world has
    // to outlive the pending video.
    World* w = &world();
    ads->ShowRewardedAd__SkipLvl([self, w] {
        if (LevelSelectionManager* m = self.get())
            m->Reward();
        else
            UnlockNextLevel(*w);
    });
}

// Going from 4 to 5 hides overlays 0 to 5 and offers 6. When nothing was unlocked the overlays
// stay as they are, and after level 10 there is no further one to offer.
void LevelSelectionManager::Reward() {
    std::optional<int> saved = UnlockNextLevel(world());
    if (!saved) return;
    HideOverlaysUpTo(*saved);
    if (*saved != kLastLevel) SetOffer(*saved + 1, true);
}

void LevelSelectionManager::BackBtnFun() {
    if (SoundManager* s = Sound()) {
        s->PlayButtonClick();
        s->PlaySceneChangeSound();
    }
    world().LoadScene("DogSelection");
}

void LevelSelectionManager::Describe(TypeBuilder<LevelSelectionManager>& t) {
    using M = LevelSelectionManager;
    t.Field("WatchVideo", &M::WatchVideo)
        .Op("PlayLevel", &M::PlayLevel)
        .Op("UnlockWithWatchVideo", &M::UnlockWithWatchVideo)
        .Op("Reward", &M::Reward)
        .Op("BackBtnFun", &M::BackBtnFun);
}

}  // namespace dog
