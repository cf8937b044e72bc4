#include "level/Level.h"

#include "level/ActivePlayer.h"
#include "level/DisableControl.h"
#include "level/DisablePlayerWithDestination.h"
#include "level/EnableControl.h"
#include "level/EnableStar.h"
#include "level/EndCutScene.h"
#include "level/GUIManager.h"
#include "level/GameManager.h"
#include "level/LevelData.h"
#include "level/LevelSuccess.h"
#include "level/NavmeshPathDraw.h"
#include "level/ShowTip.h"
#include "level/SuccessNextButtons.h"
#include "level/Tutorial.h"
#include "level/TutorialTrigger.h"

namespace dog {

void RegisterLevel(TypeRegistry& registry) {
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
}

}  // namespace dog
