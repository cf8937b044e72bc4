#pragma once
// A component found through the hierarchy (in an object's children, its
// parents...) by a component that needs it every frame: the search runs again
// only when the world's structure has changed since (a component or a child
// came or went anywhere) or it is asked about another object.
//
//   HierarchyLookup<QuestLog> log_;
//   QuestLog* log = log_.Get(world(), player_.get(),
//                            [](const SceneObject& p) { return QuestLog::Of(p); });
#include <cstdint>

#include "platform/engine/World.h"

namespace dog {

template <class T>
class HierarchyLookup {
  public:
    // `find` answers for a live `from`; an empty `from` finds nothing.
    template <class F>
    T* Get(const World& world, const SceneObject* from, F&& find) {
        if (version_ != world.structureVersion() || from_ != from) {
            version_ = world.structureVersion();
            from_ = from;
            found_ = from ? find(*from) : nullptr;
        }
        return found_.get();
    }

  private:
    std::uint64_t version_ = 0;          // the structure version found_ is from
    const SceneObject* from_ = nullptr;  // compared, never followed
    Ref<T> found_;
};

}  // namespace dog
