/*
 * Makes the toolkit's enums and classes known to a TypeRegistry under fixed string names. One call
 * to RegisterRpgToolkit does all of it, and nothing is created or run here. In this list the enums
 * for triggers, step kinds and brain states come before the classes that use them.
 */
#include "platform/rpg_toolkit/RpgToolkit.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/AllyBrain.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/EnemyHealthDisplay.h"
#include "platform/rpg_toolkit/InteractionPrompt.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/MonsterBrain.h"
#include "platform/rpg_toolkit/OrbitCamera.h"
#include "platform/rpg_toolkit/PlayerCombat.h"
#include "platform/rpg_toolkit/QuestData.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgMenu.h"
#include "platform/rpg_toolkit/RpgPlayerRig.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"
#include "platform/rpg_toolkit/SkillWindow.h"
#include "platform/rpg_toolkit/StaminaGauge.h"

namespace dog {

void RegisterRpgToolkit(TypeRegistry& r) {
    // The strings are written out by hand, so renaming an enumerator in C++ leaves its registered
    // name as it was.
    r.Enum<EventTrigger>("EventTrigger", {{"PressKey", EventTrigger::PressKey},
                                          {"OnEnter", EventTrigger::OnEnter},
                                          {"Auto", EventTrigger::Auto},
                                          {"None", EventTrigger::None}});
    // A new step kind needs an entry here and handling in ScriptedEvent: a branch in Run if it
    // waits, or a case in RunInstant, whose default does nothing.
    r.Enum<EventStepKind>("EventStepKind", {{"Dialogue", EventStepKind::Dialogue},
                                            {"Wait", EventStepKind::Wait},
                                            {"SetGlobal", EventStepKind::SetGlobal},
                                            {"AddGlobal", EventStepKind::AddGlobal},
                                            {"QuestProgress", EventStepKind::QuestProgress},
                                            {"GiveItem", EventStepKind::GiveItem},
                                            {"TakeItem", EventStepKind::TakeItem},
                                            {"SendMessage", EventStepKind::SendMessage},
                                            {"SetActive", EventStepKind::SetActive},
                                            {"WaitSignal", EventStepKind::WaitSignal}});
    // The registered name is AtkType while the C++ type is AttackKind, so a lookup by name has to
    // use the former.
    r.Enum<AttackKind>("AtkType", {{"Physic", AttackKind::Physic}, {"Magic", AttackKind::Magic}});
    r.Register<CharacterStatus>("CharacterStatus");
    r.Register<Inventory>("Inventory");
    r.Register<QuestRecord>("QuestRecord");
    r.Register<QuestData>("QuestData");
    r.Register<QuestLog>("QuestLog");
    // EventStep is a plain struct, not a component; it is registered because ScriptedEvent exposes
    // a vector of them as its steps field.
    r.Register<EventStep>("EventStep");
    r.Register<ScriptedEvent>("ScriptedEvent");
    r.Register<InteractionPrompt>("InteractionPrompt");
    r.Register<AttackPart>("AttackPart");
    r.Register<OrbitCamera>("OrbitCamera");
    r.Register<SkillWindow>("SkillWindow");
    r.Register<RpgMenu>("RpgMenu");
    r.Register<RpgPlayerRig>("RpgPlayerRig");
    using BrainState = MonsterBrain::BrainState;
    // The enum is nested in MonsterBrain but registered without the class name, so another enum
    // called BrainState would share this name.
    r.Enum<BrainState>("BrainState", {{"Moving", BrainState::Moving},
                                      {"Pausing", BrainState::Pausing},
                                      {"Idle", BrainState::Idle},
                                      {"Patrol", BrainState::Patrol}});
    r.Register<MonsterBrain>("MonsterBrain");
    r.Register<PlayerCombat>("PlayerCombat");
    r.Register<StaminaGauge>("StaminaGauge");
    r.Register<EnemyHealthDisplay>("EnemyHealthDisplay");
    r.Register<AllyBrain>("AllyBrain");
}

}  // namespace dog
