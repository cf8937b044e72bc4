/*
 * Finds the rewarded video of a level by searching a small constant table. Levels 2 and 6 have no
 * row, so the lookup gives null for them and callers must check.
 */
#include "level/ChoiceVideos.h"

#include <array>

namespace dog {

namespace {

using M = MediationManager;

// Rows are matched by their level value, not by position: level 3 sits at index 2. The operation
// names count from one, so "LevelFour" belongs to id 3. The ready pointers refer to static flags,
// so each read sees the current state.
const std::array<ChoiceVideo, 7> kVideos = {{
    {0, &M::ShowRewardedAd6__FishLevelOne, &M::fish, false, "ShowRewardedAd6__FishLevelOne"},
    {1, &M::ShowRewardedAd7__RunLevelTwo, &M::Run, true, "ShowRewardedAd7__RunLevelTwo"},
    {3, &M::ShowRewardedAd8__NewBallLevelFour, &M::NewBall, true,
     "ShowRewardedAd8__NewBallLevelFour"},
    {4, &M::ShowRewardedAd9__GiveBallLevelFive, &M::GiveBall, true,
     "ShowRewardedAd9__GiveBallLevelFive"},
    {5, &M::ShowRewardedAd10__SwingsLevelSix, &M::Swings, true, "ShowRewardedAd10__SwingsLevelSix"},
    {7, &M::ShowRewardedAd11__AmbulanceLevelEight, &M::Ambulance, true,
     "ShowRewardedAd11__AmbulanceLevelEight"},
    {8, &M::ShowRewardedAd12__HouseLevelNine, &M::Houses, true, "ShowRewardedAd12__HouseLevelNine"},
}};

}  // namespace

const ChoiceVideo* ChoiceVideoFor(int level) {
    for (const ChoiceVideo& v : kVideos)
        if (v.level == level) return &v;
    return nullptr;
}

}  // namespace dog
