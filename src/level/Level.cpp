/*
 * Makes the level types known to the engine's type registry under fixed string names.
 * RegisterLevel is a single run of calls that keeps no state of its own; it needs the full
 * definition of each type, which is why the level headers are included above it.
 */
#include "level/Level.h"

#include "level/ActivePlayer.h"
#include "level/ChoiceSystem.h"
#include "level/Choices.h"
#include "level/ChoicesBtnActive.h"
#include "level/Choose.h"
#include "level/Choosedata.h"
#include "level/DisableControl.h"
#include "level/DisablePlayerWithDestination.h"
#include "level/DogChangeReward.h"
#include "level/EnableChoiceBtns.h"
#include "level/EnableControl.h"
#include "level/EnableStar.h"
#include "level/EndCutScene.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/GenericCutSceneChoice.h"
#include "level/LevelData.h"
#include "level/LevelSuccess.h"
#include "level/NavmeshPathDraw.h"
#include "level/PlayerDetectForChoice.h"
#include "level/ShowTip.h"
#include "level/SuccessNextButtons.h"
#include "level/Tutorial.h"
#include "level/TutorialTrigger.h"

namespace dog {

// A new level type needs its header included above and a line here. Types such as GameManager
// supply a static Describe that lists their fields and operations. The string is the type's public
// name, so renaming a class in code does not require changing it, while changing the string
// affects whatever refers to the type by name.
void RegisterLevel(TypeRegistry& registry) {
    // GameManager holds these two by value, in levelinfo and activePlayer.
    registry.Register<LevelData>("LevelData");
    registry.Register<ActivePlayer>("ActivePlayer");
    registry.Register<GameManager>("GameManager");
    registry.Register<GUIManager>("GUIManager");
    registry.Register<EnableStar>("EnableStar");
    registry.Register<SuccessNextButtons>("SuccessNextButtons");
    registry.Register<NavmeshPathDraw>("NavmeshPathDraw");
    registry.Register<LevelSuccess>("LevelSuccess");
    registry.Register<DisablePlayerWithDestination>("DisablePlayerWithDestination");
    registry.Register<EndCutScene>("EndCutScene");
    registry.Register<ShowTip>("ShowTip");
    registry.Register<Tutorial>("Tutorial");
    registry.Register<EnableControl>("EnableControl");
    registry.Register<DisableControl>("DisableControl");
    registry.Register<TutorialTrigger>("TutorialTrigger");
    registry.Register<Choosedata>("Choosedata");
    registry.Register<Choose>("Choose");
    registry.Register<Choices>("Choices");
    registry.Register<ChoiceSystem>("ChoiceSystem");
    registry.Register<EnableChoiceBtns>("EnableChoiceBtns");
    registry.Register<ChoicesBtnActive>("ChoicesBtnActive");
    registry.Register<PlayerDetectForChoice>("PlayerDetectForChoice");
    registry.Register<GenericCutSceneChoice>("GenericCutSceneChoice");
    registry.Register<DogChangeReward>("DogChangeReward");
}

}  // namespace dog
