/*
 * Runs a list of steps as a coroutine that may span many frames. Activate marks the event running,
 * takes its share of the global freeze and starts Run, which skips steps whose quest condition
 * fails, waits on dialogue, time or signals, and hands the rest to RunInstant. FinishDialogue and
 * NextStep only set flags that Run is waiting for. End gives the freeze back, whether the steps
 * ran out or the object was disabled.
 */
#include "platform/rpg_toolkit/ScriptedEvent.h"

#include "platform/engine/Ui.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void ScriptedEvent::Activate(SceneObject* forPlayer) {
    if (running_) return;
    // A null argument keeps the player set earlier or in the scene.
    if (forPlayer) player = forPlayer;
    running_ = true;
    ++runCount;
    if (freezePlayer) {
        froze_ = true;
        // Events count themselves here, because the flags alone could not tell when the last of
        // several freezing runs is over.
        ++RpgGlobals::freezingEvents;
        RpgGlobals::freezeAll = RpgGlobals::freezeCam = RpgGlobals::interactionInProgress = true;
    }
    StartSequence(Run());
}

void ScriptedEvent::ActivateAsTrigger() {
    if (triggerType != EventTrigger::PressKey) return;
    // While any freezing event runs, or a window has stopped time, a key press starts nothing.
    if (RpgGlobals::freezeAll || world().time().timeScale() == 0.0f) return;
    SceneObject* p = RpgGlobals::mainPlayer.get();
    if (!p) p = world().FindWithTag("Player");
    Activate(p);
}

void ScriptedEvent::OnFirstRun() {
    if (triggerType == EventTrigger::Auto) Activate(world().FindWithTag("Player"));
}

void ScriptedEvent::OnVolumeEnter(Collider& other) {
    if (triggerType == EventTrigger::OnEnter && other.object().CompareTag("Player"))
        Activate(&other.object());
}

// A deactivated event loses its sequence; it must not leave the world frozen.
void ScriptedEvent::OnDisable() {
    if (running_) End();
}

// With 3 the step runs while quest 3 is held, with -3 while it is not. A missing player or log
// counts as not held, so -3 then runs and 3 does not.
bool ScriptedEvent::Applies(const EventStep& s) const {
    if (s.whileQuestHeld == 0) return true;
    QuestLog* log = player ? QuestLog::Of(*player) : nullptr;
    const bool held =
        log && log->Holds(s.whileQuestHeld > 0 ? s.whileQuestHeld : -s.whileQuestHeld);
    return s.whileQuestHeld > 0 ? held : !held;
}

Sequence ScriptedEvent::Run() {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const EventStep step = steps[i];  // a copy: scene edits cannot pull it away
        // The condition is tested when the step is reached, so quests taken or cleared during
        // earlier steps count.
        if (!Applies(step)) continue;
        if (step.kind == EventStepKind::Dialogue) {
            for (const std::string& page : step.pages) {
                // Cleared before the page is shown, so a receiver that calls FinishDialogue
                // straight away is not missed; clearing it afterwards would leave the wait
                // hanging.
                pageDone_ = false;
                ShowPage(page);
                co_await WaitUntil([this] { return pageDone_; });
            }
            if (dialogueWindow) dialogueWindow->SetActive(false);
        } else if (step.kind == EventStepKind::Wait) {
            co_await WaitSeconds(step.seconds);
        } else if (step.kind == EventStepKind::WaitSignal) {
            // A NextStep that came before this step is dropped; only one sent from here on ends
            // the wait.
            signal_ = false;
            co_await WaitUntil([this] { return signal_; });
        } else {
            RunInstant(step);
        }
    }
    End();
}

void ScriptedEvent::RunInstant(const EventStep& s) {
    switch (s.kind) {
        case EventStepKind::SetGlobal:
            RpgGlobals::SetGlobalInt(world(), s.id, s.amount);
            break;
        case EventStepKind::AddGlobal:
            // An id outside the table reads 0 here and is then refused by SetGlobalInt, so nothing
            // is written.
            RpgGlobals::SetGlobalInt(world(), s.id,
                                     RpgGlobals::GlobalInt(world(), s.id) + s.amount);
            break;
        case EventStepKind::QuestProgress:
            if (QuestLog* log = player ? QuestLog::Of(*player) : nullptr)
                log->AddProgress(s.id, s.amount);
            break;
        case EventStepKind::GiveItem:
        case EventStepKind::TakeItem:
            if (Inventory* bag = player ? Inventory::Of(*player) : nullptr) {
                // When AddItem reports failure the sequence logs it and goes on; later steps still
                // run.
                if (s.kind == EventStepKind::TakeItem)
                    bag->RemoveItem(s.id, s.amount);
                else if (!bag->AddItem(s.id, s.amount))
                    world().console().Logf("'{}': the bag is full; item {} not given",
                                           object().Path(), s.id);
            }
            break;
        case EventStepKind::SendMessage: {
            SceneObject* to = s.target ? s.target.get() : &object();
            world().SendMessage(*to, s.message, {}, true);
            break;
        }
        case EventStepKind::SetActive:
            if (s.target) s.target->SetActive(s.active);
            break;
        // Dialogue, Wait and WaitSignal never arrive here, because Run handles them itself.
        default:
            break;
    }
}

// Without a dialogueText object no text appears, yet Run still waits for FinishDialogue.
void ScriptedEvent::ShowPage(const std::string& text) {
    if (dialogueWindow) dialogueWindow->SetActive(true);
    SceneObject* box = dialogueText.get();
    if (!box) return;
    // The source goes first, so the box has been told which event it serves before the text
    // starts.
    world().SendMessage(*box, "SetDialogueSource", Value(Ref<SceneObject>(&object())));
    if (!world().SendMessage(*box, "StartAnimate", Value(text)))
        if (auto* label = box->GetComponent<Text>()) label->SetText(text);
}

void ScriptedEvent::End() {
    running_ = false;
    // froze_ remembers what this run did at its start, so changing freezePlayer during the run
    // cannot upset the count.
    if (froze_) {
        froze_ = false;
        // Another freezing event (one this one started) may still hold the player.
        if (--RpgGlobals::freezingEvents > 0) return;
        // RpgGlobals::Reset may zero the count during a run; the decrement then gives -1, and this
        // brings it back to 0.
        RpgGlobals::freezingEvents = 0;
        RpgGlobals::freezeAll = RpgGlobals::freezeCam = RpgGlobals::interactionInProgress = false;
    }
}

void EventStep::Describe(TypeBuilder<EventStep>& t) {
    using S = EventStep;
    t.Field("kind", &S::kind)
        .Field("pages", &S::pages)
        .Field("seconds", &S::seconds)
        .Field("id", &S::id)
        .Field("amount", &S::amount)
        .Field("target", &S::target)
        .Field("message", &S::message)
        .Field("active", &S::active)
        .Field("whileQuestHeld", &S::whileQuestHeld);
}

void ScriptedEvent::Describe(TypeBuilder<ScriptedEvent>& t) {
    using E = ScriptedEvent;
    t.Field("triggerType", &E::triggerType)
        .Field("freezePlayer", &E::freezePlayer)
        .Field("steps", &E::steps)
        .Field("dialogueWindow", &E::dialogueWindow)
        .Field("dialogueText", &E::dialogueText)
        .Field("player", &E::player)
        .Field("runCount", &E::runCount)
        .Op("Activate", &E::Activate)
        .Op("ActivateAsTrigger", &E::ActivateAsTrigger)
        .Op("NextStep", &E::NextStep)
        .Op("FinishDialogue", &E::FinishDialogue);
}

}  // namespace dog
