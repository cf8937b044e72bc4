/*
 * Waits out the opening on a timer and then swaps this object for the start panel, reporting an
 * unset panel reference at the start of the wait, not at its end.
 */
#include "activities/Race_Mode_Cutscene.h"

#include "platform/engine/World.h"

namespace dog {

void Race_Mode_Cutscene::OnFirstRun() {
    if (!panelinst)
        ContentError("panelinst", fmt::format("Race_Mode_Cutscene on '{}' has no start panel; the "
                                              "race cannot be started after the opening",
                                              object().Path()));
    // Started with or without a panel, because the sequence also has to hide this object when the
    // opening is over.
    StartSequence(waittoraceplay());
}

Sequence Race_Mode_Cutscene::waittoraceplay() {
    co_await WaitSeconds(kSeconds);
    // The panel first: hiding our own object ends this sequence.
    if (SceneObject* panel = panelinst.get()) panel->SetActive(true);
    object().SetActive(false);
}

void Race_Mode_Cutscene::Describe(TypeBuilder<Race_Mode_Cutscene>& t) {
    t.Field("panelinst", &Race_Mode_Cutscene::panelinst);
}

}  // namespace dog
