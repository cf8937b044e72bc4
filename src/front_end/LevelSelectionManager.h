#pragma once
// The career level-selection screen: the play buttons, the back button and
// the per-level video overlays. Levels 0.."SavedLevel" are playable (their
// overlay is hidden), level "SavedLevel"+1 is offered for a rewarded video,
// and the later ones are greyed. The overlays reflect "SavedLevel" when the
// screen opens and after each video reward only.
#include <optional>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class World;

class LevelSelectionManager : public Component {
  public:
    static constexpr int kLastLevel = 10;  // career levels are 0..10
    // "SavedLevel" reaches 11 once the last level is won with Next.
    static constexpr int kLastSaved = 11;

    // The unlock-by-video overlay of each career level 0..10 (a Button and an Image).
    std::vector<Ref<SceneObject>> WatchVideo;

    void OnFirstRun() override;  // overlays from "SavedLevel"

    void PlayLevel(int level);  // "CurrentLevel" := level, then "Loading"
    void UnlockWithWatchVideo(
        int unlockno);  // asks for the skip-level video; the argument is unused
    void Reward();      // the video's reward: the next level unlocks
    void BackBtnFun();  // back to "DogSelection"

    // "SavedLevel" as the screen uses it: 0..11, else the nearest of those
    // (one console line when it had to be moved).
    static int StoredSavedLevel(World& world);
    // Raises "SavedLevel" by one for a video reward and logs its event; the new
    // value, or nothing when every career level is already unlocked.
    static std::optional<int> UnlockNextLevel(World& world);

    static void Describe(TypeBuilder<LevelSelectionManager>& t);

  private:
    SceneObject* Overlay(int level) const;
    void HideOverlaysUpTo(int level);
    void SetOffer(int level, bool offered);
};

}  // namespace dog
