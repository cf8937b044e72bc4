/*
 * Gives the type builder the field names of the character and action-layer records, each name
 * paired with a pointer to the member it stands for. The Describe functions are static and read no
 * instance: they list members only, so a new member has to be added to its list before the builder
 * knows of it.
 */
#include "rpg/data/CharacterDataC.h"

namespace dog {

void PlayerData::Describe(TypeBuilder<PlayerData>& t) {
    t.Field("playerName", &PlayerData::playerName)
        .Field("playerPrefab", &PlayerData::playerPrefab)
        .Field("characterSelectModel", &PlayerData::characterSelectModel)
        .Field("description", &PlayerData::description)
        .Field("guiDescription", &PlayerData::guiDescription);
}

// The whole list goes in as one field; the names inside an entry are those of
// PlayerData::Describe.
void CharacterDataC::Describe(TypeBuilder<CharacterDataC>& t) {
    t.Field("player", &CharacterDataC::player);
}

// The alias F only shortens the member pointers; all six settings are listed.
void FallDamage::Describe(TypeBuilder<FallDamage>& t) {
    using F = FallDamage;
    t.Field("enable", &F::enable)
        .Field("minSurviveFall", &F::minSurviveFall)
        .Field("damageForSeconds", &F::damageForSeconds)
        .Field("controller", &F::controller)
        .Field("surviveHeight", &F::surviveHeight)
        .Field("hitEffect", &F::hitEffect);
}

void HiddenStat::Describe(TypeBuilder<HiddenStat>& t) {
    t.Field("doubleJump", &HiddenStat::doubleJump)
        .Field("drainTouch", &HiddenStat::drainTouch)
        .Field("autoGuard", &HiddenStat::autoGuard)
        .Field("mpReduce", &HiddenStat::mpReduce);
}

void MountLegacyC::Describe(TypeBuilder<MountLegacyC>& t) {
    using M = MountLegacyC;
    t.Field("idleAnimation", &M::idleAnimation)
        .Field("movingAnimation", &M::movingAnimation)
        .Field("getOnAnimation", &M::getOnAnimation)
        .Field("getOffAnimation", &M::getOffAnimation)
        .Field("ridingAnimation", &M::ridingAnimation);
}

}  // namespace dog
