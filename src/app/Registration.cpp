#include "app/Registration.h"

#include "ads/Ads.h"
#include "app/AppTypes.h"
#include "front_end/FrontEnd.h"
#include "platform/engine/Media.h"
#include "platform/engine/Shape.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Ui.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"

namespace dog {

void RegisterAll(TypeRegistry& registry) {
    // Platform first: game types refer to platform types in their fields.
    RegisterUi(registry);
    RegisterMedia(registry);
    RegisterShapes(registry);
    RegisterPhysics(registry);
    RegisterNavigation(registry);
    RegisterAppTypes(registry);
    RegisterAds(registry);
    RegisterFrontEnd(registry);
}

}  // namespace dog
