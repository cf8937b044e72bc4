#pragma once
// A component: one role on a scene object. Every hook is optional; the world
// calls only the hooks a type overrides (see ComponentHook and HookMask).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Sequence.h"

namespace dog {

class SceneObject;
class Transform;
class World;
struct StagedScene;
class Collider;
class ImmediateGui;

// A small number for every C++ type that is registered or looked up as a
// component, the same in every registry and world of the process.
std::uint32_t NextTypeSlot();
template <class T>
std::uint32_t TypeSlot() {
    static const std::uint32_t slot = NextTypeSlot();
    return slot;
}

enum ComponentHook : std::uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookGui = 1u << 2,
    kHookAppPause = 1u << 3,
    kHookReadsPose = 1u << 4,  // learnt by the frame loop: OnFrame reads a world pose
};

class Component : public Handled {
  public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    // Components are made only by their type's `make`, in their type's pool
    // (ObjectPool.h), and freed back to it.
    static void* operator new(std::size_t) = delete;
    static void operator delete(void* p, std::size_t size) noexcept { ObjectPool::Free(p, size); }

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;
    const TypeInfo& type() const { return *type_; }

    // Own flag; the component is live when it is enabled, created and its
    // object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool live() const { return live_; }

    // ---- Hooks (all optional) ----
    virtual void OnCreate() {}    // once, when the object is first active in the hierarchy
    virtual void OnEnable() {}    // each time the component becomes live
    virtual void OnDisable() {}   // each time it stops being live
    virtual void OnFirstRun() {}  // once, before its first frame, only while live
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnVolumeEnter(Collider& /*other*/) {}
    virtual void OnVolumeExit(Collider& /*other*/) {}
    virtual void OnGui(ImmediateGui& /*gui*/) {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnDestroy() {}  // at destruction, if OnCreate ran

    // ---- Timed sequences: end with the object's deactivation or destruction ----
    SequenceHandle StartSequence(Sequence s);
    void StopSequence(SequenceHandle& h);
    void StopAllSequences();

    // ---- Delayed calls of a registered operation (game seconds) ----
    // Not cancelled by deactivation; cancelled when the component is destroyed.
    void Invoke(std::string_view op, double seconds);
    void InvokeRepeating(std::string_view op, double delay, double interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view op);
    bool IsInvoking(std::string_view op) const;
    // A typed delayed call of one of the component's own member functions, so
    // an internal step need not be a registered operation. Same rules as above.
    template <class T>
    void Invoke(void (T::*op)(), double seconds);
    template <class T>
    void CancelInvoke(void (T::*op)());
    template <class T>
    bool IsInvoking(void (T::*op)()) const;

    // ---- Content errors ----
    // A configuration problem of this component (a missing neighbour, an unset
    // reference): logged at error level once per component and `what`, so a
    // per-frame hook does not flood the console. True the first time.
    bool ContentError(std::string_view what, std::string_view message);

    // Convenience lookups on the own object.
    template <class T>
    T* GetComponent() const;

    // `c` as a T, or null: dynamic_cast's answer, asked once for each pair of
    // the component's own type and T and remembered, so the lookups a frame
    // makes cost a table read instead of a walk through the type hierarchy.
    template <class T>
    static T* As(Component* c);

  private:
    // What a cast from one type's components to another gives, by type slot.
    enum class Cast : std::uint8_t { Unknown, No, Same, Dynamic };
    static Cast CachedCast(std::uint32_t from, std::uint32_t to);
    static void RememberCast(std::uint32_t from, std::uint32_t to, Cast k);

    friend class World;
    friend class SceneStager;
    friend std::unique_ptr<StagedScene> CloneTree(World& world, const SceneObject& root);
    friend class SceneObject;
    void InvokeTyped(std::string key, std::function<void(Component&)> fn, double seconds);
    template <class T>
    static std::string InvokeKey(void (T::*op)());
    // What the frame loop reads sits next to the vtable pointer; the rest
    // packs behind it, small enough that a derived type's first fields still
    // share the cache lines (the frame loop is bound by memory in big scenes).
    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool firstRunDone_ = false;
    bool firstRunQueued_ = false;
    bool destroying_ = false;
    std::uint32_t hooks_ = 0;
    int sequences_ = 0;  // running sequences owned by this component
    std::unique_ptr<std::vector<std::string>> reported_;  // ContentError keys already logged
    int listSlot_[3] = {-1, -1, -1};  // index in the world's frame/physics/gui lists
};

template <class T>
T* Component::As(Component* c) {
    if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);
    } else {
        const std::uint32_t from = c->type_ ? c->type_->slot : ~0u;
        const std::uint32_t to = TypeSlot<T>();
        switch (CachedCast(from, to)) {
            case Cast::No:
                return nullptr;
            case Cast::Same:
                return static_cast<T*>(c);
            case Cast::Dynamic:
                return dynamic_cast<T*>(c);
            case Cast::Unknown:
                break;
        }
        T* t = dynamic_cast<T*>(c);
        // The answer belongs to the component's own type only when the type it
        // was made as is the type it is.
        if (c->type_ && c->type_->id == typeid(*c))
            RememberCast(from, to,
                         !t                        ? Cast::No
                         : t == static_cast<T*>(c) ? Cast::Same
                                                   : Cast::Dynamic);
        return t;
    }
}

// A member pointer has no name; its bytes are the key, with a prefix no
// registered operation name can have.
template <class T>
std::string Component::InvokeKey(void (T::*op)()) {
    std::string key = "~";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&op);
    for (std::size_t i = 0; i < sizeof op; ++i)
        key += static_cast<char>('a' + (bytes[i] & 15)),
            key += static_cast<char>('a' + (bytes[i] >> 4));
    return key;
}

template <class T>
void Component::Invoke(void (T::*op)(), double seconds) {
    static_assert(std::is_base_of_v<Component, T>);
    InvokeTyped(
        InvokeKey(op), [op](Component& c) { (static_cast<T&>(c).*op)(); }, seconds);
}

template <class T>
void Component::CancelInvoke(void (T::*op)()) {
    CancelInvoke(std::string_view(InvokeKey(op)));
}

template <class T>
bool Component::IsInvoking(void (T::*op)()) const {
    return IsInvoking(std::string_view(InvokeKey(op)));
}

// Which hooks T overrides, found at compile time: a type that does not
// override OnFrame still names Component::OnFrame.
template <class T>
constexpr std::uint32_t HookMask() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)(ImmediateGui&)>)
        m |= kHookGui;
    if constexpr (!std::is_same_v<decltype(&T::OnAppPause), void (Component::*)(bool)>)
        m |= kHookAppPause;
    return m;
}

}  // namespace dog
