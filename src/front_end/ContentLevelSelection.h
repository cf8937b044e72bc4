#pragma once
// The scrolling list of the level-selection screen and its intro: when it
// first runs the buttons hide and the intro state for the stored current
// level plays; the state's closing animation event calls DisableAnimatior,
// which brings the buttons back, lights the shine of the level to play next
// and, a second later, switches the animator off so the buttons stay put.
#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiCanvas.h"

namespace dog {

class World;

class ContentLevelSelection : public Component {
  public:
    static constexpr double kAnimatorOffAfter = 1.0;  // s after the intro ends

    Ref<Animator> Anim;                         // the intro; enabled only while it plays
    std::vector<Ref<SceneObject>> PlayBtns;     // by level; each carries a UiHighlight (its shine)
    std::vector<Ref<SceneObject>> LevelNoBtns;  // the level numbers, same length
    std::vector<Ref<SceneObject>> UnlockBtns;   // per-level unlock markers; may be shorter
    Ref<SceneObject> Backbtn;
    Ref<SceneObject> Heading;
    Ref<SceneObject> LevelSelection;  // the frame
    Ref<RectTransform> rect;          // the content that scrolls

    void OnEnable() override;    // scrolls back to the start
    void OnFirstRun() override;  // hides the buttons and plays the intro
    void DisableAnimatior();     // the end of the intro (an animation event)

    // The intro state for a current level: "Levelselectoncontent" for 0 and
    // anything past 10, "level2anim" for 1, "level3".."level11" for 2..10.
    static std::string IntroState(int currentLevel);
    // "CurrentLevel" as the level screen uses it: 0..12 (11 after the last
    // level, 12 after a race), else the nearest of those, with one console
    // line per visit of the screen however many parts read it.
    static int ScreenLevel(World& world);

    static void Describe(TypeBuilder<ContentLevelSelection>& t);

  private:
    Sequence AnimatorOffLater();
    void SetShine(const Ref<SceneObject>& button, bool on);
    bool introEnded_ = false;
};

}  // namespace dog
