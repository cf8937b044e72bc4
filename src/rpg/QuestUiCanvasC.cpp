/*
 * Draws a player's quest log one page at a time and lets a quest be dropped from it. ResetPage
 * recounts the held quests and works out the page count, and the page buttons then step within
 * that count. Both routes redraw through ShowPage, which fills the rows from the slots starting at
 * cPage. The quest texts come from the database object, while progress comes from the player's
 * QuestLog.
 */
#include "rpg/QuestUiCanvasC.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/QuestData.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "rpg/GlobalConditionC.h"

namespace dog {

// When there is no log, questLength keeps its previous value and the page count is built from
// that.
void QuestUiCanvasC::SetMaxPage() {
    db_ = QuestData::On(database.get());
    if (!player && GlobalConditionC::mainPlayer) player = GlobalConditionC::mainPlayer;
    if (QuestLog* log = player ? QuestLog::Of(*player) : nullptr)
        questLength = static_cast<int>(std::count_if(log->questSlot.begin(), log->questSlot.end(),
                                                     [](int q) { return q > 0; }));
    // At least one row is assumed, so an empty label list cannot divide by zero. The division
    // rounds up: 7 quests on 5 rows give 1 + 1 = 2 pages, and 0 quests give 0 pages.
    const int r = std::max(1, Rows());
    maxPage_ = questLength / r + (questLength % r ? 1 : 0);
    if (pagePanel) pagePanel->SetActive(maxPage_ > 1);
}

void QuestUiCanvasC::UpdateQuestDetails() {
    if (!player) return;
    db_ = QuestData::On(database.get());
    QuestLog* log = QuestLog::Of(*player);
    for (int i = 0; i < Rows(); ++i) {
        const int k = cPage + i;
        // A row past the slot list reads as empty.
        const int id =
            log && k >= 0 && k < static_cast<int>(log->questSlot.size()) ? log->questSlot[k] : 0;
        const bool shown = k < questLength && id > 0;
        // An id the database doesn't know leaves r null: the texts go blank, but the cancel button
        // still shows because it depends on the slot alone.
        const QuestRecord* r = shown && db_ ? db_->Find(id) : nullptr;
        Text* name = questName[i].get();
        Text* desc =
            i < static_cast<int>(questDescription.size()) ? questDescription[i].get() : nullptr;
        if (name) name->SetText(r ? r->questName : "");
        if (desc) {
            // A non-null r implies id > 0, which in turn implies a log, so log needs no test of
            // its own here.
            desc->SetText(r ? r->description + " (" + std::to_string(log->Progress(id)) + " / " +
                                  std::to_string(r->finishProgress) + ")"
                            : "");
            desc->object().SetActive(shown);
        }
        if (i < static_cast<int>(cancelButton.size()) && cancelButton[i])
            cancelButton[i]->SetActive(shown);
    }
}

void QuestUiCanvasC::ShowPage() {
    if (pageText) pageText->SetText(std::to_string(page + 1));
    UpdateQuestDetails();
}

void QuestUiCanvasC::NextPage() {
    // On the last page nothing moves and the same page is redrawn. With 5 rows, page 1 starts at
    // slot 5.
    if (page < maxPage_ - 1) {
        ++page;
        cPage = page * Rows();
    }
    ShowPage();
}

void QuestUiCanvasC::PreviousPage() {
    if (page > 0) {
        --page;
        cPage = page * Rows();
    }
    ShowPage();
}

void QuestUiCanvasC::ResetPage() {
    page = cPage = 0;
    SetMaxPage();
    ShowPage();
}

void QuestUiCanvasC::CancelQuest(int qid) {
    if (!player) return;
    QuestLog* log = QuestLog::Of(*player);
    if (!log || qid < 0 || qid >= static_cast<int>(log->questSlot.size())) return;
    // The slot still supplies the quest id here, so progress must be cleared before the slot is.
    log->SetProgress(log->questSlot[qid], 0);
    log->questSlot[qid] = 0;
    log->SortQuest();
    UpdateQuestDetails();
}

void QuestUiCanvasC::CloseMenu() {
    world().time().SetTimeScale(1.0f);
    auto& in = world().System<Input>();
    in.SetCursorLocked(true);
    in.SetCursorVisible(false);
    object().SetActive(false);
}

void QuestUiCanvasC::Describe(TypeBuilder<QuestUiCanvasC>& t) {
    using Q = QuestUiCanvasC;
    t.Field("questName", &Q::questName)
        .Field("questDescription", &Q::questDescription)
        .Field("cancelButton", &Q::cancelButton)
        .Field("player", &Q::player)
        .Field("database", &Q::database)
        .Field("pageText", &Q::pageText)
        .Field("pagePanel", &Q::pagePanel)
        .Field("page", &Q::page)
        .Field("cPage", &Q::cPage)
        .Field("questLength", &Q::questLength)
        .Op("UpdateQuestDetails", &Q::UpdateQuestDetails)
        .Op("CancelQuest", &Q::CancelQuest)
        .Op("CloseMenu", &Q::CloseMenu)
        .Op("NextPage", &Q::NextPage)
        .Op("PreviousPage", &Q::PreviousPage)
        .Op("ResetPage", &Q::ResetPage);
}

}  // namespace dog
