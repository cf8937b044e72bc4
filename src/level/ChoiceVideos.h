#pragma once
// The rewarded video behind the video choices of each level, and the ad
// front's flag that is true while that video is loaded and ready.
#include <string_view>

#include "ads/MediationManager.h"

namespace dog {

struct ChoiceVideo {
    int level;                                       // level id
    void (MediationManager::*show)(RewardCallback);  // the rewarded show
    bool* ready;                                     // MediationManager's ready flag
    bool endsLevel;                                  // the video choice ends the level at once
    std::string_view name;                           // the show operation, for messages
};

// The entry of `level`, or null for a level without a video choice.
const ChoiceVideo* ChoiceVideoFor(int level);

}  // namespace dog
