#pragma once
// The race HUD's 3-2-1-go countdown, the start of every racer at "go", and the
// sprint and jump buttons.
//
// Countdown (game seconds, waited before each step): 1.2 show three; 1.8 two;
// 1.8 one; 1.8 go; 0.5 controls, running sound, racers off; 1.8 hide go. The
// racers start 7.1 s after the HUD first shows. Pausing hides the HUD; the
// countdown picks up where it stopped when the HUD shows again.
//
// Sprint: the touch-controls button "Sprint" (the HUD's Run button, or shift)
// calls sprintbtnRace on press and sprintbtnRaceRelease on release; "Jump"
// (space) calls jumpbtnRace, as the Jump button's click does. Both only while
// `controlsactive` is shown.
#include <array>

#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Three_Two_One_Go : public Component {
  public:
    static constexpr std::array<double, 6> kWaits{1.2, 1.8, 1.8, 1.8, 0.5, 1.8};  // s

    Ref<SceneObject> three, two, one, go;  // the countdown labels, one shown at a time
    Ref<SceneObject> controlsactive;       // the race controls, shown at "go"
    Ref<SceneObject> sprintbtn;  // its Animator: "SprintBtnAnimScale" / "SprintBtnAnimScaleReverse"
    Ref<AudioSource> barksoundjump;  // bark with every jump

    void sprintbtnRace();         // player dog at 6.5 m/s
    void sprintbtnRaceRelease();  // player dog at 5.2 m/s
    void jumpbtnRace();           // bark and "Jump High"; speed and path unchanged

    int step() const { return step_; }  // countdown steps done (6: over)

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstRun() override;
    void OnFrame() override;

    static void Describe(TypeBuilder<Three_Two_One_Go>& t);

  private:
    Sequence delaytonext();
    void RunStep(int step);
    void StartRacers();

    bool started_ = false;
    int step_ = 0;              // the next countdown step
    double stepStart_ = 0;      // game time its wait (re)started
    double waited_ = 0;         // s of its wait spent before the HUD was hidden
    bool touchSprint_ = false;  // "Sprint" as last seen held
};

}  // namespace dog
