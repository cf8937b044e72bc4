#pragma once
// Finish trigger of the race against one rival (the first race).
//
// The first racer into the volume halts the others and decides the race: the
// player's dog wins (finish cutscene after 1.2 s, success outcome 5.2 s later),
// a rival wins (failure panel after 0.8 s). Other bodies are ignored.
//
// One outcome per race: a racer that still reaches the line afterwards (one
// the halt could not stop, such as a second rival in a one-rival race) changes
// nothing, and in a dead heat the player's dog wins.
#include "platform/engine/Audio.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class RaceFinishPoint : public Component {
  public:
    static constexpr double kCutsceneDelay = 1.2;  // s from the win to the finish cutscene
    static constexpr double kCutsceneTime = 5.2;  // s of finish cutscene before the success outcome
    static constexpr double kFailDelay = 0.8;     // s from the loss to the failure panel

    Ref<SceneObject> FinishCutscene;  // shown after a win
    Ref<SceneObject> controls;        // the race controls, hidden at the finish
    Ref<SceneObject> FailPnl;         // shown after a loss
    Ref<AudioSource> lvlfailsound;    // a rival won
    Ref<AudioSource> humpingsound;    // the player won

    bool finished() const { return finished_; }

    void OnVolumeEnter(Collider& other) override;

    static void Describe(TypeBuilder<RaceFinishPoint>& t);

  private:
    void PlayerWins(SceneObject& dog);
    void RivalWins(SceneObject& dog);
    Sequence Win();
    Sequence Loss();

    bool finished_ = false;
};

}  // namespace dog
