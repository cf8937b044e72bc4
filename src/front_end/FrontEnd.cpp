#include "front_end/FrontEnd.h"

#include "front_end/DontDestroyOnloadC.h"
#include "front_end/FirstLoading.h"
#include "front_end/Loading.h"
#include "front_end/MainManuManager.h"
#include "front_end/Mode_Select.h"
#include "front_end/PlaceholderScreen.h"
#include "front_end/SoundManager.h"
#include "front_end/SoundSetting.h"
#include "front_end/VolumeController.h"

namespace dog {

void RegisterFrontEnd(TypeRegistry& registry) {
    registry.Register<SoundManager>("SoundManager");
    registry.Register<SoundSetting>("SoundSetting");
    registry.Register<VolumeController>("VolumeController");
    registry.Register<DontDestroyOnloadC>("DontDestroyOnloadC");
    registry.Register<FirstLoading>("FirstLoading");
    registry.Register<Loading>("Loading");
    registry.Register<MainManuManager>("MainManuManager");
    registry.Register<Mode_Select>("Mode_Select");
    registry.Register<PlaceholderScreen>("PlaceholderScreen");
}

}  // namespace dog
