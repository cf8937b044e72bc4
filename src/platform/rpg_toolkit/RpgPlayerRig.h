#pragma once
// Makes the player character an action-layer character. The rig object
// carries the player's toolkit pieces (status, bag, quest log, prompt, menus)
// and anything else that should ride with the player; when the object tagged
// "Player" is live the rig becomes its child at `offset`, sets
// RpgGlobals::mainPlayer and loads the save (RpgSave). From then on every
// change of the quest log, the bag or the global integers is saved in the
// frame after it. While
// no player is live it keeps looking (logged once).
#include <glm/vec3.hpp>

#include "platform/engine/HierarchyLookup.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class Inventory;
class QuestLog;

class RpgPlayerRig : public Component {
  public:
    glm::vec3 offset{0.0f};  // m, in the player's frame
    bool loadSave = true;

    SceneObject* player() const { return player_.get(); }

    void OnFrame() override;
    static void Describe(TypeBuilder<RpgPlayerRig>& t);

  private:
    void Attach();
    Ref<SceneObject> player_;
    HierarchyLookup<QuestLog> log_;   // the player's, searched for again only when
    HierarchyLookup<Inventory> bag_;  // components or children come or go
    long savedQuests_ = -1, savedBag_ = -1, savedGlobals_ = -1;
};

}  // namespace dog
