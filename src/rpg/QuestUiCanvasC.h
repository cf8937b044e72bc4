#pragma once
// The quest log window: the player's held quests, R rows a page (R = the
// number of name labels), each with its progress and a cancel button.
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class QuestData;

class QuestUiCanvasC : public Component {
  public:
    std::vector<Ref<Text>> questName = std::vector<Ref<Text>>(5);
    std::vector<Ref<Text>> questDescription = std::vector<Ref<Text>>(5);
    std::vector<Ref<SceneObject>> cancelButton = std::vector<Ref<SceneObject>>(5);
    Ref<SceneObject> player;
    Ref<SceneObject> database;   // carries the quest database
    Ref<Text> pageText;          // may be unset
    Ref<SceneObject> pagePanel;  // may be unset
    int page = 0;                // 0-based
    int cPage = 0;               // slot index of the page's first row
    int questLength = 5;         // non-empty slots

    void UpdateQuestDetails();
    void CancelQuest(int qid);  // a slot index
    void CloseMenu();
    void NextPage();
    void PreviousPage();
    void ResetPage();
    int maxPage() const { return maxPage_; }

    static void Describe(TypeBuilder<QuestUiCanvasC>& t);

  private:
    void SetMaxPage();
    void ShowPage();
    int Rows() const { return static_cast<int>(questName.size()); }
    Ref<QuestData> db_;
    int maxPage_ = 1;
};

}  // namespace dog
