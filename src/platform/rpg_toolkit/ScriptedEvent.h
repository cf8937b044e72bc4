#pragma once
// A scripted event: a list of steps run as one timed sequence for a player
// (dialogue pages, waits, global integers, quest progress, items, messages,
// objects shown or hidden, a wait for an outside signal).
//
// Contract:
//   Activate(player)     starts the steps for that player; does nothing while
//                        the event is running.
//   ActivateAsTrigger()  as if its own trigger fired (for the object tagged
//                        "Player"): only for triggerType PressKey, and never
//                        while RpgGlobals::freezeAll or at time scale 0.
//   NextStep()           ends a WaitSignal step (a mover that arrived).
//   FinishDialogue()     closes the page on screen; the next page or step runs.
//   running()            from Activate until the last step ends.
// triggerType OnEnter starts it when a body tagged "Player" enters its volume,
// Auto when it first runs. With freezePlayer the run sets freezeAll,
// freezeCam and interactionInProgress, and clears them when the last such
// run ends (one freezing event may start another). A step with
// whileQuestHeld runs only while the player holds (q > 0) or lacks (q < 0)
// that quest.
// A dialogue page shows `dialogueWindow` and sends "SetDialogueSource" (this
// event's object) and "StartAnimate" (the page text) to `dialogueText`; a
// text label there without a receiver just shows the page. After the last
// page the window hides again.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

enum class EventTrigger { PressKey, OnEnter, Auto, None };

enum class EventStepKind {
    Dialogue,       // pages
    Wait,           // seconds (game time)
    SetGlobal,      // globalInt[id] = amount
    AddGlobal,      // globalInt[id] += amount
    QuestProgress,  // the player's held quest id gains amount
    GiveItem,       // amount of item id into the player's inventory
    TakeItem,       // amount of item id out of it
    SendMessage,    // message to target (own object when unset); a receiver is expected
    SetActive,      // target shown (active) or hidden
    WaitSignal,     // until NextStep()
};

struct EventStep {
    EventStepKind kind = EventStepKind::Dialogue;
    std::vector<std::string> pages;  // Dialogue
    float seconds = 0.0f;            // Wait, s
    int id = 0;                      // global, quest or item id
    int amount = 1;
    Ref<SceneObject> target;  // SendMessage, SetActive
    std::string message;      // SendMessage
    bool active = true;       // SetActive
    // 0 runs always; q > 0 only while quest q is held, q < 0 only while -q is not.
    int whileQuestHeld = 0;

    static void Describe(TypeBuilder<EventStep>& t);
};

class ScriptedEvent : public Component {
  public:
    EventTrigger triggerType = EventTrigger::None;
    bool freezePlayer = false;
    std::vector<EventStep> steps;
    Ref<SceneObject> dialogueWindow;  // shown while a page is up
    Ref<SceneObject> dialogueText;    // the typewriter (or a text label)
    Ref<SceneObject> player;          // who the event runs for
    int runCount = 0;                 // runs started

    void Activate(SceneObject* forPlayer);
    void ActivateAsTrigger();
    void NextStep() { signal_ = true; }
    void FinishDialogue() { pageDone_ = true; }
    bool running() const { return running_; }

    void OnFirstRun() override;
    void OnVolumeEnter(Collider& other) override;
    void OnDisable() override;
    static void Describe(TypeBuilder<ScriptedEvent>& t);

  private:
    Sequence Run();
    bool Applies(const EventStep& s) const;
    void RunInstant(const EventStep& s);
    void ShowPage(const std::string& text);
    void End();
    bool running_ = false, froze_ = false, pageDone_ = false, signal_ = false;
};

}  // namespace dog
