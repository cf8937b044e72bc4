#pragma once
// The mode-selection screen. Every mode button writes both mode keys, so a
// stale value of one mode never survives entering another. A scene load asked
// for here takes effect after the step, so keys written after the request are
// stored before the next scene starts.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Mode_Select : public Component {
  public:
    void careermode_click();  // both modes 0, then "LevelSelection"
    void FreeRoam_click();    // "Loading"; free roam 1, race 0
    void Racemode_click();    // "Loading"; free roam 0, race 1, current level 12
    void backbtn_click();     // DogSelection

    static constexpr int kRaceLevel = 12;
    static void Describe(TypeBuilder<Mode_Select>& t);
};

}  // namespace dog
