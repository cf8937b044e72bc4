/*
 * Tells the type registry about the action layer's enums and classes, pairing each C++ type with a
 * name string. RegisterRpg goes through quests and scripted events, then combat, then enemy
 * behaviour, and finishes by handing the same registry to RegisterRpgStats. One call to
 * RegisterRpg therefore covers both halves, and a caller has no need to call the second function
 * itself.
 */
#include "rpg/Rpg.h"

#include "platform/engine/TypeRegistry.h"
#include "rpg/AnimateText.h"
#include "rpg/ConditionActivateEvent.h"
#include "rpg/CondtionMultiQuestClient.h"
#include "rpg/CondtionQuestClient.h"
#include "rpg/DestroyQuestObj.h"
#include "rpg/GlobalConditionC.h"
#include "rpg/IgnorePlayerCollisionC.h"
#include "rpg/MovingLookingEvent.h"
#include "rpg/PlayerActivateEvent.h"
#include "rpg/QuestClientEV.h"
#include "rpg/QuestTriggerEV.h"
#include "rpg/QuestUiCanvasC.h"
#include "rpg/ai/AiModeSet.h"
#include "rpg/ai/AiNavMesh.h"
#include "rpg/ai/MonsterSkillC.h"
#include "rpg/ai/PatrollingAiC.h"
#include "rpg/ai/PatrollingSetting.h"
#include "rpg/combat/BombHit.h"
#include "rpg/combat/BulletSetParentC.h"
#include "rpg/combat/BulletShotC.h"
#include "rpg/combat/CharacterStatusC.h"
#include "rpg/combat/CombatTypes.h"
#include "rpg/combat/DamageAreaC.h"
#include "rpg/combat/DelayBulletMove.h"
#include "rpg/combat/DogBiteC.h"
#include "rpg/combat/HealingSkillC.h"
#include "rpg/combat/SkillAdditionHit.h"

namespace dog {

void RegisterRpg(TypeRegistry& r) {
    // Each enumerator is paired with its string by hand, so a value added to the enum gets no name
    // here until a pair is added too.
    r.Enum<EvAction>("EvAction", {{"Spawn", EvAction::Spawn},
                                  {"Enable", EvAction::Enable},
                                  {"Delete", EvAction::Delete},
                                  {"None", EvAction::None}});
    r.Enum<EvqAction>("EvqAction",
                      {{"Delete", EvqAction::Delete}, {"Disable", EvqAction::Disable}});
    // The strings are independent of the C++ identifiers: renaming a class leaves its registered
    // name unchanged unless the string is edited as well.
    r.Register<GlobalConditionC>("GlobalConditionC");
    // EventSetta, like TextDialogue and RemoveQItem below, has no include named after it; its
    // declaration arrives through one of the other headers.
    r.Register<EventSetta>("EventSetta");
    r.Register<ConditionActivateEvent>("ConditionActivateEvent");
    r.Register<PlayerActivateEvent>("PlayerActivateEvent");
    r.Register<MovingLookingEvent>("MovingLookingEvent");
    r.Register<TextDialogue>("TextDialogue");
    r.Register<AnimateText>("AnimateText");
    r.Register<IgnorePlayerCollisionC>("IgnorePlayerCollisionC");
    r.Register<QuestClientEV>("QuestClientEV");
    r.Register<QuestTriggerEV>("QuestTriggerEV");
    r.Register<CondtionQuestClient>("CondtionQuestClient");
    r.Register<CondtionMultiQuestClient>("CondtionMultiQuestClient");
    r.Register<QuestUiCanvasC>("QuestUiCanvasC");
    r.Register<RemoveQItem>("RemoveQItem");
    r.Register<DestroyQuestObj>("DestroyQuestObj");

    // Attacks, projectiles, heals and damage zones.
    r.Enum<Elementala>("Elementala", {{"Normal", Elementala::Normal},
                                      {"Fire", Elementala::Fire},
                                      {"Ice", Elementala::Ice},
                                      {"Earth", Elementala::Earth},
                                      {"Lightning", Elementala::Lightning}});
    using Buff = HealingSkillC::buff;
    // The enum is nested in HealingSkillC, but it is registered under the bare name "buff",
    // without its owner's name.
    r.Enum<Buff>("buff", {{"None", Buff::None},
                          {"Barrier", Buff::Barrier},
                          {"MagicBarrier", Buff::MagicBarrier},
                          {"Brave", Buff::Brave},
                          {"Faith", Buff::Faith}});
    r.Register<BombHit>("BombHit");
    r.Register<SkillAdditionHit>("SkillAdditionHit");
    r.Register<BulletShotC>("BulletShotC");
    r.Register<DelayBulletMove>("DelayBulletMove");
    r.Register<BulletSetParentC>("BulletSetParentC");
    r.Register<HealingSkillC>("HealingSkillC");
    r.Register<DamageAreaC>("DamageAreaC");
    r.Register<CharacterStatusC>("CharacterStatusC");
    r.Register<DogBiteC>("DogBiteC");

    // Enemy brains.
    using AIState = AiNavMesh::AIState;
    // AiNavMesh's state machine switches on these values, and its followState field is registered
    // with this type.
    r.Enum<AIState>("AIState", {{"Moving", AIState::Moving},
                                {"Pausing", AIState::Pausing},
                                {"Idle", AIState::Idle},
                                {"Patrol", AIState::Patrol}});
    r.Register<PatrollingSetting>("PatrollingSetting");
    r.Register<AiModeSet>("AiModeSet");
    r.Register<AiNavMesh>("AiNavMesh");
    r.Register<PatrollingAiC>("PatrollingAiC");
    // The owner's name is part of this string because RegisterRpgStats registers a different,
    // namespace-level type as plain "SkillSetting".
    r.Register<MonsterSkillC::SkillSetting>("MonsterSkillC.SkillSetting");
    r.Register<MonsterSkillC>("MonsterSkillC");

    // Passing on the same registry puts the stats and data types beside the ones above.
    RegisterRpgStats(r);
}

}  // namespace dog
