/*
 * Access by id passes one range check, so a bad id from scene data logs a line and then reads 0 or
 * writes nothing.
 */
#include "platform/rpg_toolkit/RpgGlobals.h"

#include "platform/engine/World.h"

namespace dog {

void RpgGlobals::Reset() {
    mainPlayer.reset();
    eventVar.assign(kEventCounters, 0);
    globalInt.assign(kGlobalInts, 0);
    freezeAll = freezePlayer = interacting = freezeCam = interactionInProgress = false;
    playerId = 0;
    freezingEvents = 0;
    // Reset moves the revision on instead of zeroing it, so a holder of an older value, such as
    // RpgPlayerRig, sees a change.
    ++revision;
}

namespace {
bool InRange(World& world, const std::vector<int>& table, int id, std::string_view what) {
    if (id >= 0 && static_cast<std::size_t>(id) < table.size()) return true;
    world.console().LogOncef("{} {} is outside its table of {}", what, id, table.size());
    return false;
}
}  // namespace

int RpgGlobals::GlobalInt(World& world, int id) {
    return InRange(world, globalInt, id, "global integer") ? globalInt[id] : 0;
}

void RpgGlobals::SetGlobalInt(World& world, int id, int value) {
    // Writing the value already there leaves revision alone and so causes no save.
    if (!InRange(world, globalInt, id, "global integer") || globalInt[id] == value) return;
    globalInt[id] = value;
    ++revision;
}

bool RpgGlobals::HasEventCounter(World& world, int id) {
    return InRange(world, eventVar, id, "event counter");
}

int RpgGlobals::EventCounter(World& world, int id) {
    return InRange(world, eventVar, id, "event counter") ? eventVar[id] : 0;
}

}  // namespace dog
