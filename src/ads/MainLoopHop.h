#pragma once
// SDK notifications arrive on the SDK's own thread (or any thread: real SDKs
// differ). `Hop(owner, f)` makes a handler that carries its arguments over to
// the main loop and runs f(owner, args...) there, at the start of the next
// frame, if owner still lives. The handler touches nothing of the game on the
// SDK thread.
//
// Every hopped handler checks where it runs: the thread that subscribed it,
// which is the main loop (subscriptions are made by the components' own
// operations). A handler found anywhere else is an error line and a count
// tests read, so a change that lets SDK threads into game state cannot pass.
#include <atomic>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace dog {

namespace ads {
// Handlers of the ads layer that ran off the main loop since the process began.
inline std::atomic<int> offMainLoopRuns{0};
void CheckMainLoop(World& world, std::thread::id mainLoop, const char* what);
}  // namespace ads

template <class C, class F>
auto Hop(C& owner, F f) {
    World* world = &owner.world();
    Ref<C> self(&owner);
    const std::thread::id mainLoop = std::this_thread::get_id();
    return [world, self, f, mainLoop](auto... args) {
        world->Post([world, self, f, mainLoop, ... args = std::move(args)]() mutable {
            ads::CheckMainLoop(*world, mainLoop, "an ad SDK handler");
            if (C* c = self.get()) f(*c, args...);
        });
    };
}

}  // namespace dog
