/*
 * Adds the navigation types that describe ground, settings and agents to the caller's registry;
 * NavMesh itself is not registered here.
 */
#include "platform/navigation/Navigation.h"

#include "platform/engine/TypeRegistry.h"

namespace dog {

void RegisterNavigation(TypeRegistry& registry) {
    registry.Register<NavSurface>("NavSurface");
    registry.Register<NavMeshSettings>("NavMeshSettings");
    registry.Register<NavAgent>("NavAgent");
}

}  // namespace dog
