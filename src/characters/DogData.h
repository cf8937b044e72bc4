#pragma once
// One playable dog's cutscene copy, by dog index (a plain record).
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct DogData {
    Ref<SceneObject> Dog;  // that dog's copy in the cutscene; the scene holds it hidden

    static void Describe(TypeBuilder<DogData>& t);
};

}  // namespace dog
