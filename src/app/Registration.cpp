#include "app/Registration.h"

#include "activities/Activities.h"
#include "ads/Ads.h"
#include "app/AdVerbs.h"
#include "app/AppTypes.h"
#include "app/PlayVerbs.h"
#include "characters/Characters.h"
#include "front_end/FrontEnd.h"
#include "level/Level.h"
#include "platform/engine/Media.h"
#include "platform/engine/Shape.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Ui.h"
#include "platform/locomotion/Locomotion.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/RpgToolkit.h"
#include "platform/timed_prizes/TimedPrizes.h"
#include "platform/touch/TouchControls.h"
#include "rpg/Rpg.h"
#include "services/Prompts.h"
#include "world/WorldBehaviours.h"

namespace dog {

void RegisterAll(TypeRegistry& registry) {
    // Platform first: game types refer to platform types in their fields.
    RegisterUi(registry);
    RegisterMedia(registry);
    RegisterShapes(registry);
    RegisterPhysics(registry);
    RegisterLocomotion(registry);
    RegisterTouch(registry);
    RegisterNavigation(registry);
    RegisterRpgToolkit(registry);
    RegisterAppTypes(registry);
    RegisterTimedPrizes(registry);
    RegisterAds(registry);
    RegisterFrontEnd(registry);
    RegisterLevel(registry);
    RegisterCharacters(registry);
    RegisterActivities(registry);
    RegisterPrompts(registry);
    RegisterWorldBehaviours(registry);
    RegisterRpg(registry);
}

// One line per subsystem that brings play-script verbs of its own.
void RegisterPlayVerbs(PlayVerbs& verbs) {
    AddAdVerbs(verbs);
    AddDriveVerb(verbs);  // steers the level's dog (characters, level)
    AddDragVerb(verbs);   // slides a slider (the Ferris wheel's speed)
}

}  // namespace dog
