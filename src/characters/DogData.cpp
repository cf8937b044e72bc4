/*
 * Exposes the record's single reference to the type registry under its own name.
 */
#include "characters/DogData.h"

namespace dog {

void DogData::Describe(TypeBuilder<DogData>& t) {
    t.Field("Dog", &DogData::Dog);
}

}  // namespace dog
