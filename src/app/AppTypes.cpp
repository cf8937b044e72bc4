/*
 * Registers the demo scene's spinner component under the name "DemoSpinner".
 */
#include "app/AppTypes.h"

#include "app/DemoSpinner.h"

namespace dog {

void RegisterAppTypes(TypeRegistry& registry) {
    registry.Register<DemoSpinner>("DemoSpinner");
}

}  // namespace dog
