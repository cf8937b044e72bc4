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

namespace dog {

void RegisterRpg(TypeRegistry& r) {
    r.Enum<EvAction>("EvAction", {{"Spawn", EvAction::Spawn},
                                  {"Enable", EvAction::Enable},
                                  {"Delete", EvAction::Delete},
                                  {"None", EvAction::None}});
    r.Enum<EvqAction>("EvqAction",
                      {{"Delete", EvqAction::Delete}, {"Disable", EvqAction::Disable}});
    r.Register<GlobalConditionC>("GlobalConditionC");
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
}

}  // namespace dog
