#pragma once
// SDK notifications arrive on the SDK's own thread. `Hop(owner, f)` makes a
// handler that carries its arguments over to the main loop and runs
// f(owner, args...) there, at the start of the next frame, if owner still lives.
// The handler touches nothing of the game on the SDK thread.
#include <type_traits>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace dog {

template <class C, class F>
auto Hop(C& owner, F f) {
    World* world = &owner.world();
    Ref<C> self(&owner);
    return [world, self, f](auto... args) {
        world->Post([self, f, ... args = std::move(args)]() mutable {
            if (C* c = self.get()) f(*c, args...);
        });
    };
}

}  // namespace dog
