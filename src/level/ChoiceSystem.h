#pragma once
// The moral choices of the career levels. The choice panel's buttons call
// StartAccordingToChoice with 0 (free) or 1, 2 (earned with the level's
// rewarded video, see ChoiceVideos.h). The outcome shows the choice's scenario
// objects, points the path guide at its path and gives the level the choice's
// own success cutscene; in levels 5, 7 and 8, and after any video choice but
// level 0's, it ends the level at once.
//
// The panel stays open while a video plays and closes when an outcome runs,
// so a video closed before its reward leaves the free choice on screen.
#include <vector>

#include "level/Choose.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct Choosedata;

class ChoiceSystem : public Component {
  public:
    static inline Ref<ChoiceSystem> instance;  // set anew by every load of the scene

    std::vector<Choose> choice;  // by level id
    int level = 0;               // the level manager's levelid, copied at the first run
    int choiceno = 0;            // the choice last made: 0 free, 1 or 2 video

    void OnCreate() override;
    void OnFirstRun() override;
    void OnDestroy() override;

    void StartAccordingToChoice(int selectedchoice);
    void IfVideoWatched();  // the reward of the video choice

    // Levels whose free choice itself is their last goal.
    static bool FreeChoiceEndsLevel(int level) { return level == 5 || level == 7 || level == 8; }

    static void Describe(TypeBuilder<ChoiceSystem>& t);

  private:
    void ChoiceOutcome();
    void EndWith(const Choosedata& d);
    void ClosePanel();
    Choosedata* Data(int c);  // null (logged) when the scene gives no such entry
};

}  // namespace dog
