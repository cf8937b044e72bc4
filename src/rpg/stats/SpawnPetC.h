#pragma once
// On a summoning attack object: when it is created, the summoner (its attack
// part's owner) loses the pet it had, a copy of petPrefab appears additionY
// above this point facing as the summoner does and follows the summoner; with
// autoSetLvStatus its stats follow the summoner's level. Then this object ends.
#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"
#include "rpg/stats/StatusParam.h"

namespace dog {

class SpawnPetC : public Component {
  public:
    TemplateRef petPrefab;
    float additionY = 0.3f;  // m
    bool autoSetLvStatus = false;
    int maxLevel = 100;
    StatusParam minStatus;
    StatusParam maxStatus;

    // The pet's stats from its summoner's level (the status keeps its totals).
    void CalculateStatLv(SceneObject& pet);

    void OnFirstRun() override;
    static void Describe(TypeBuilder<SpawnPetC>& t);

  private:
    int currentLv_ = 1;
    int min_ = 0, max_ = 0;
};

}  // namespace dog
