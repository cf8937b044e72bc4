/*
 * Makes InitWithDefault known to the type registry under its own class name.
 */
#include "services/Services.h"

#include "platform/engine/TypeRegistry.h"
#include "services/InitWithDefault.h"

namespace dog {

void RegisterServices(TypeRegistry& registry) {
    registry.Register<InitWithDefault>("InitWithDefault");
}

}  // namespace dog
