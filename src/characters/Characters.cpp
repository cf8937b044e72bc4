/*
 * Ties each character component class to the text name it is registered under, one Register call
 * per class. The header of every class is included because the template argument names the class
 * itself, and the forward declaration in Characters.h is enough only for callers that pass the
 * registry on.
 */
#include "characters/Characters.h"

#include "characters/AttachDirection.h"
#include "characters/BucherAI.h"
#include "characters/Crying.h"
#include "characters/CutSceneDog.h"
#include "characters/CutSceneDogAnimations.h"
#include "characters/DogController.h"
#include "characters/DogData.h"
#include "characters/EnableMeat.h"
#include "characters/Exclamation.h"
#include "characters/JoystickCanvas.h"
#include "characters/Love_Hearts.h"
#include "characters/MateAI.h"
#include "characters/MateAnimations.h"
#include "characters/Meat.h"
#include "characters/PlayerSounds.h"
#include "characters/ShowEatButton.h"
#include "characters/Sleeping.h"
#include "characters/Speech_Bubble.h"
#include "characters/Thought_Bubble.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

// The names are plain strings, so renaming a class does not change its registered name, and a
// misspelt one still compiles. A new component needs both its include above and a line here.
void RegisterCharacters(TypeRegistry& registry) {
    registry.Register<DogController>("DogController");
    registry.Register<PlayerSounds>("PlayerSounds");
    registry.Register<AttachDirection>("AttachDirection");
    registry.Register<JoystickCanvas>("JoystickCanvas");
    registry.Register<MateAI>("MateAI");
    registry.Register<MateAnimations>("MateAnimations");
    registry.Register<BucherAI>("BucherAI");
    // DogData is also the element type of CutSceneDog's dogs list.
    registry.Register<DogData>("DogData");
    registry.Register<CutSceneDog>("CutSceneDog");
    registry.Register<CutSceneDogAnimations>("CutSceneDogAnimations");
    registry.Register<Love_Hearts>("Love_Hearts");
    registry.Register<Sleeping>("Sleeping");
    registry.Register<Thought_Bubble>("Thought_Bubble");
    registry.Register<Speech_Bubble>("Speech_Bubble");
    registry.Register<Exclamation>("Exclamation");
    registry.Register<Crying>("Crying");
    registry.Register<ShowEatButton>("ShowEatButton");
    registry.Register<Meat>("Meat");
    registry.Register<EnableMeat>("EnableMeat");
}

}  // namespace dog
