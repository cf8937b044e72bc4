/*
 * Carries a choice from the panel's button to its consequences in the level.
 * StartAccordingToChoice records the number in choiceno; 0 goes straight to ChoiceOutcome, while 1
 * and 2 request the level's video, whose reward callback runs IfVideoWatched. Both routes look up
 * the entry by level and choiceno, close the panel and hand the cutscene to GameManager, then
 * either let the level go on or call CheckSuccess. The callback carries no number, so choiceno
 * must be set before the video is requested.
 */
#include "level/ChoiceSystem.h"

#include "front_end/GameData.h"
#include "front_end/SoundManager.h"
#include "level/ChoiceVideos.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/LevelLinks.h"
#include "level/PlayerDetectForChoice.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/World.h"

namespace dog {

void ChoiceSystem::OnCreate() {
    instance = this;
}

void ChoiceSystem::OnDestroy() {
    // Another copy may have registered itself since, so only the registered one clears the
    // pointer.
    if (instance.get() == this) instance = nullptr;
}

void ChoiceSystem::OnFirstRun() {
    if (GameManager* gm = GameManager::instance.get()) level = gm->levelid;
}

// Both indices are checked against the vector they index: with three entries for the level, c of 3
// or -1 logs and gives null.
Choosedata* ChoiceSystem::Data(int c) {
    if (level >= 0 && level < static_cast<int>(choice.size())) {
        auto& data = choice[level].choosedata;
        if (c >= 0 && c < static_cast<int>(data.size())) return &data[c];
    }
    world().console().Logf("ChoiceSystem on '{}': no choice {} for level {}; nothing follows",
                           object().Path(), c, level);
    return nullptr;
}

// A number outside 0 to 2 still clicks, unlocks input and is recorded, but starts no outcome.
void ChoiceSystem::StartAccordingToChoice(int selectedchoice) {
    if (SoundManager* s = SoundManager::instance.get()) s->PlayButtonClick();
    GameManager* gm = GameManager::instance.get();
    if (gm) gm->UnlockInput();
    choiceno = selectedchoice;
    if (selectedchoice == 1 || selectedchoice == 2) {
        const ChoiceVideo* video = ChoiceVideoFor(level);
        if (MediationManager* ads = MediationManager::Instance.get(); ads && video) {
            Ref<ChoiceSystem> self(this);
            // A reward arriving after this scene is gone finds no one to run.
            (ads->*video->show)([self] {
                if (ChoiceSystem* cs = self.get()) cs->IfVideoWatched();
            });
        }
        // Counts the press, not a finished video: the event is also sent when no video was
        // requested.
        world().System<AnalyticsService>().LogEvent(
            fmt::format("Level :{}Watch_Video_For_Choice_no :{}",
                        GameData::GetCurrentLevel(world().store()), choiceno));
    } else if (selectedchoice == 0) {
        ChoiceOutcome();
    }
}

void ChoiceSystem::ChoiceOutcome() {
    Choosedata* d = Data(choiceno);
    GameManager* gm = GameManager::instance.get();
    // Checked before the panel closes, so a missing entry leaves the choices on screen.
    if (!d || !gm) return;
    ClosePanel();
    if (FreeChoiceEndsLevel(level)) {
        // The choice is the level's last goal; the controls stay hidden.
        gm->SuccessCutScene(d->EndCutScene.get(), d->time);
        // The cutscene is handed over first, so it is already the chosen one when the goals are
        // checked.
        gm->CheckSuccess();
        return;
    }
    if (SceneObject* o = d->Choice.get()) o->SetActive(true);
    gm->SuccessCutScene(d->EndCutScene.get(), d->time);
    if (SceneObject* path = d->ChoicePath.get()) links::AimPathGuide(world(), path);
    if (GUIManager* gui = GUIManager::instance.get()) gui->ShowGUI();
}

// Level 0 is the table's one row with endsLevel false and goes on as after a free choice; level 3,
// for example, goes to EndWith.
void ChoiceSystem::IfVideoWatched() {
    const ChoiceVideo* video = ChoiceVideoFor(level);
    if (!video) return;
    if (!video->endsLevel) {
        ChoiceOutcome();
        return;
    }
    Choosedata* d = Data(choiceno);
    if (d) EndWith(*d);
}

// Whatever goals were left, the level ends now with this choice's cutscene.
void ChoiceSystem::EndWith(const Choosedata& d) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    ClosePanel();
    gm->SuccessCutScene(d.EndCutScene.get(), d.time);
    // ChoiceOutcome has no such step, because there the choice is itself the last goal; here a
    // target may still be open.
    gm->SetTargetNull();
    gm->CheckSuccess();
}

// The panel the level's decision point opened.
void ChoiceSystem::ClosePanel() {
    // Any link of this chain may be null, from the level manager down to the panel, and a gap
    // means there is nothing to close.
    GameManager* gm = GameManager::instance.get();
    LevelData* data = gm ? gm->CurrentLevel() : nullptr;
    SceneObject* trigger = data ? data->ChoiceTrigger.get() : nullptr;
    auto* detect = trigger ? trigger->GetComponent<PlayerDetectForChoice>() : nullptr;
    if (SceneObject* panel = detect ? detect->ChoicePanel.get() : nullptr) panel->SetActive(false);
}

void ChoiceSystem::Describe(TypeBuilder<ChoiceSystem>& t) {
    t.Field("choice", &ChoiceSystem::choice)
        .Field("level", &ChoiceSystem::level)
        .Field("choiceno", &ChoiceSystem::choiceno)
        .Op("StartAccordingToChoice", &ChoiceSystem::StartAccordingToChoice)
        .Op("IfVideoWatched", &ChoiceSystem::IfVideoWatched);
}

}  // namespace dog
