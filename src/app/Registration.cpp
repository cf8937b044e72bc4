#include "app/Registration.h"

#include "app/AppTypes.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/Ui.h"

namespace dog {

void RegisterAll(TypeRegistry& registry) {
    RegisterUi(registry);
    RegisterAppTypes(registry);
}

}  // namespace dog
