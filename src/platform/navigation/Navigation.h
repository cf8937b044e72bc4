#pragma once
// The navigation piece: NavSurface and NavMeshSettings describe what to build,
// NavMesh (a world system) builds it and answers path queries, NavAgent walks it.
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavSurface.h"

namespace dog {

class TypeRegistry;

void RegisterNavigation(TypeRegistry& registry);

}  // namespace dog
