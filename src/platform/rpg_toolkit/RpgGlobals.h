#pragma once
// The action layer's process-wide state: the main player, the freeze and
// interaction flags, the event counters and the event sequences' global
// integers. One set per process, shared by every scripted event, quest, brain
// and window; the game reads it under its own names. Main thread only.
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"

namespace dog {

class World;

struct RpgGlobals {
    static constexpr int kEventCounters = 20;  // entries of eventVar
    static constexpr int kGlobalInts = 100;    // entries of globalInt

    static inline Ref<SceneObject> mainPlayer;  // the player character, once known
    // Event counters by event id; written only by RpgSave's load (and Reset).
    static inline std::vector<int> eventVar = std::vector<int>(kEventCounters, 0);
    // Event sequences' variables by id (EventStep AddGlobal / SetGlobal).
    static inline std::vector<int> globalInt = std::vector<int>(kGlobalInts, 0);
    static inline bool freezeAll = false;     // a scripted event or a window holds the world
    static inline bool freezePlayer = false;  // the player rides a mount
    static inline bool interacting = false;   // a shop or crafting window is open
    static inline bool freezeCam = false;     // set and cleared with freezeAll by events
    static inline int playerId = 0;           // chosen character id
    // A scripted event that froze the player is running (cleared when it ends).
    static inline bool interactionInProgress = false;
    static inline int freezingEvents = 0;  // freezing events running; the flags clear at 0
    // Grows with every write of globalInt, so the save knows when to write.
    static inline long revision = 0;

    // Back to the initial values: a new game (progress reset) starts from here.
    static void Reset();

    // Entry `id` of globalInt / eventVar; out of range reads 0 and logs once.
    static int GlobalInt(World& world, int id);
    static void SetGlobalInt(World& world, int id, int value);
    static int EventCounter(World& world, int id);
    // Whether `id` indexes eventVar; logged once when it does not.
    static bool HasEventCounter(World& world, int id);
};

}  // namespace dog
