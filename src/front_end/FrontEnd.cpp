/*
 * Ties the front end's component classes to the names the type registry knows them by. It holds no
 * state and does all its work in one call, which the start-up code makes after the types these
 * components build on are in place.
 */
#include "front_end/FrontEnd.h"

#include "front_end/ContentLevelSelection.h"
#include "front_end/DontDestroyOnloadC.h"
#include "front_end/FirstLoading.h"
#include "front_end/HidePlayer.h"
#include "front_end/InAppManager.h"
#include "front_end/LevelSelectionAnimation.h"
#include "front_end/LevelSelectionManager.h"
#include "front_end/LevelsTrig.h"
#include "front_end/Loading.h"
#include "front_end/MainManuManager.h"
#include "front_end/Mode_Select.h"
#include "front_end/ScoreUpdate.h"
#include "front_end/ShopManager.h"
#include "front_end/SoundManager.h"
#include "front_end/SoundSetting.h"
#include "front_end/TriggersToLevel.h"
#include "front_end/VolumeController.h"

namespace dog {

// A new front-end component needs its header included above and a line here. The name is a
// separate string, so renaming a class does not change it by itself. At present each string equals
// its class name exactly, unusual spellings such as "MainManuManager" included.
void RegisterFrontEnd(TypeRegistry& registry) {
    registry.Register<SoundManager>("SoundManager");
    registry.Register<SoundSetting>("SoundSetting");
    registry.Register<VolumeController>("VolumeController");
    registry.Register<DontDestroyOnloadC>("DontDestroyOnloadC");
    registry.Register<FirstLoading>("FirstLoading");
    registry.Register<Loading>("Loading");
    registry.Register<MainManuManager>("MainManuManager");
    registry.Register<Mode_Select>("Mode_Select");
    registry.Register<InAppManager>("InAppManager");
    registry.Register<ShopManager>("ShopManager");
    registry.Register<ScoreUpdate>("ScoreUpdate");
    registry.Register<HidePlayer>("HidePlayer");
    registry.Register<LevelSelectionManager>("LevelSelectionManager");
    registry.Register<ContentLevelSelection>("ContentLevelSelection");
    registry.Register<LevelSelectionAnimation>("LevelSelectionAnimation");
    registry.Register<LevelsTrig>("LevelsTrig");
    registry.Register<TriggersToLevel>("TriggersToLevel");
}

}  // namespace dog
