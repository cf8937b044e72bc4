/*
 * Registers the four wander settings by name, so the type registry can reach them; the struct has
 * no behaviour.
 */
#include "rpg/ai/PatrollingSetting.h"

namespace dog {

void PatrollingSetting::Describe(TypeBuilder<PatrollingSetting>& t) {
    using P = PatrollingSetting;
    t.Field("enable", &P::enable)
        .Field("patrolSpeed", &P::patrolSpeed)
        .Field("idleDuration", &P::idleDuration)
        .Field("moveDuration", &P::moveDuration);
}

}  // namespace dog
