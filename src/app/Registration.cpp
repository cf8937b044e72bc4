#include "app/Registration.h"

#include "platform/engine/TypeRegistry.h"

namespace dog {

void RegisterAll(TypeRegistry& /*registry*/) {}

}  // namespace dog
