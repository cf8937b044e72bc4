#pragma once
// The player's quest log: a progress table indexed by quest id and a list of
// slots holding the ids of the quests taken (0 = empty slot).
//
// Contract:
//   AddQuest(id)     puts id into the first empty slot unless already held;
//                    true only when no slot was free (the log is full).
//   Holds(id)        id is not 0 and stands in a slot.
//   HeldProgress(id) the progress entry while held, else 0.
//   Progress(id)     the raw entry, held or not (0 beyond the table).
//   SetProgress / AddProgress   write the entry (the table grows to reach it);
//                    AddProgress only counts while the quest is held.
//   Clear(id)        empties its slot, adds 10 to its entry, compacts.
//   SortQuest()      moves every non-empty slot forward, order kept.
//   Of(character)    the log on the character or below it.
#include <vector>

#include "platform/engine/TypeRegistry.h"

namespace dog {

class QuestLog : public Component {
  public:
    std::vector<int> questProgress = std::vector<int>(20, 0);  // by quest id
    std::vector<int> questSlot = std::vector<int>(10, 0);      // quest ids
    Ref<SceneObject> questDataBase;                            // carries the QuestData

    bool AddQuest(int id);
    bool Holds(int id) const;
    int HeldProgress(int id) const;
    int Progress(int id) const;
    void SetProgress(int id, int value);
    void AddProgress(int id, int amount);
    void Clear(int id);
    void SortQuest();

    long revision() const { return revision_; }
    static QuestLog* Of(const SceneObject& character);
    static void Describe(TypeBuilder<QuestLog>& t);

  private:
    long revision_ = 0;
};

}  // namespace dog
