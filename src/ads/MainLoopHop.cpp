/*
 * Compares the running thread with the subscribing one; a mismatch is counted and logged, not
 * stopped.
 */
#include "ads/MainLoopHop.h"

namespace dog::ads {

void CheckMainLoop(World& world, std::thread::id mainLoop, const char* what) {
    if (std::this_thread::get_id() == mainLoop) return;
    ++offMainLoopRuns;
    world.console().Errorf("{} ran off the main loop; it touches game state", what);
}

}  // namespace dog::ads
