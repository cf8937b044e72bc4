/*
 * Both shutdown callbacks go through Hand, which leaves the guide's destination alone when
 * `target` is empty.
 */
#include "activities/GenericTargetUpdate.h"

#include "level/NavmeshPathDraw.h"

namespace dog {

void GenericTargetUpdate::Hand() {
    if (!target) return;
    if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get()) guide->destination = target;
}

void GenericTargetUpdate::OnDisable() {
    Hand();
}
void GenericTargetUpdate::OnDestroy() {
    Hand();
}

}  // namespace dog
