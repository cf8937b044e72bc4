/*
 * Clears the path guide's destination, whatever it currently is, when an object tagged "Player"
 * enters, then deactivates the volume's object, not the dog.
 */
#include "level/DisablePlayerWithDestination.h"

#include "level/NavmeshPathDraw.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

void DisablePlayerWithDestination::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get()) guide->destination = nullptr;
    object().SetActive(false);
}

}  // namespace dog
