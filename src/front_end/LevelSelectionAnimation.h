#pragma once
// The progress bar of the level-selection screen and the green backgrounds
// behind the levels already passed. With a current level above 0 the bar
// fills to level/10 at 0.5 a second, then the backgrounds light one by one,
// 0.25 s apart. With current level 0 it sweeps full at 0.4 a second and back
// to empty at 0.5 a second, and nothing turns green. Past level 10 (11 after
// the last level, 12 after a race) its target lies above full: it fills and
// stays full, and nothing turns green.
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class LevelSelectionAnimation : public Component {
  public:
    static constexpr float kFillRate = 0.5f;     // per second, towards the target and draining
    static constexpr float kSweepRate = 0.4f;    // per second, level 0's sweep up
    static constexpr double kGreenEvery = 0.25;  // s between green backgrounds

    Ref<Image> YellowBar;                   // the bar (fill amount 0..1)
    std::vector<Ref<SceneObject>> greenBg;  // the green backgrounds, by level
    int currentlevel = 0;                   // copy of the stored current level
    int totallevels = 10;
    float fillvalue = 0;  // target fill: currentlevel / totallevels
    // Phases of the bar.
    bool checkrightfill = false;  // level 0: full was reached, now draining
    bool stopFiller = false;      // level 0: back to empty, done
    bool stopFillerleft = false;  // other levels: target reached, done
    bool enablebggreen = false;   // the green backgrounds are due

    void OnFirstRun() override;
    void OnFrame() override;

    static void Describe(TypeBuilder<LevelSelectionAnimation>& t);

  private:
    Sequence LightGreens(int count);
    bool greensStarted_ = false;
};

}  // namespace dog
