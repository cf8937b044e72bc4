/*
 * Quest ids sit in slots while progress lives in a table indexed by id, so an entry outlasts the
 * slot of a finished quest. Changes made through these methods move revision_, which RpgPlayerRig
 * compares to decide when to save.
 */
#include "platform/rpg_toolkit/QuestLog.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace dog {

bool QuestLog::AddQuest(int id) {
    if (Holds(id)) return false;
    auto empty = std::find(questSlot.begin(), questSlot.end(), 0);
    if (empty == questSlot.end()) return true;
    *empty = id;
    ++revision_;
    return false;
}

bool QuestLog::Holds(int id) const {
    return id != 0 && std::find(questSlot.begin(), questSlot.end(), id) != questSlot.end();
}

int QuestLog::HeldProgress(int id) const {
    return Holds(id) ? Progress(id) : 0;
}

int QuestLog::Progress(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= questProgress.size()) return 0;
    return questProgress[id];
}

void QuestLog::SetProgress(int id, int value) {
    if (id < 0) return;
    // Growing keeps old entries and fills the gap with 0: writing id 25 to a table of 20 makes it
    // 26 long.
    if (static_cast<std::size_t>(id) >= questProgress.size()) questProgress.resize(id + 1, 0);
    questProgress[id] = value;
    ++revision_;
}

void QuestLog::AddProgress(int id, int amount) {
    if (Holds(id)) SetProgress(id, Progress(id) + amount);
}

void QuestLog::Clear(int id) {
    auto slot = std::find(questSlot.begin(), questSlot.end(), id);
    if (id == 0 || slot == questSlot.end()) return;
    *slot = 0;
    // The slot is already empty, so AddProgress would see the quest as not held and do nothing;
    // SetProgress takes 5 to 15 regardless.
    SetProgress(id, Progress(id) + 10);
    SortQuest();
}

void QuestLog::SortQuest() {
    // Slots {3, 0, 7} become {3, 7, 0}.
    std::stable_partition(questSlot.begin(), questSlot.end(), [](int q) { return q != 0; });
    ++revision_;
}

QuestLog* QuestLog::Of(const SceneObject& character) {
    return character.GetComponentInChildren<QuestLog>(true);
}

void QuestLog::Describe(TypeBuilder<QuestLog>& t) {
    using Q = QuestLog;
    t.Field("questProgress", &Q::questProgress)
        .Field("questSlot", &Q::questSlot)
        .Field("questDataBase", &Q::questDataBase)
        .Op("SortQuest", &Q::SortQuest);
}

}  // namespace dog
