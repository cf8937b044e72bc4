#pragma once
// Handles: references to scene objects and components that read as empty once
// their target is destroyed. Fields of components hold these, never raw pointers.
#include <cassert>
#include <cstddef>
#include <memory>

namespace dog {

class Handled;

// The slot every handle to one target shares; cleared when the target dies.
struct HandleBlock {
    Handled* target = nullptr;
};

// Base of SceneObject and Component. Copying a Handled gives the copy its own slot.
class Handled {
  public:
    Handled() : block_(std::make_shared<HandleBlock>(HandleBlock{this})) {}
    Handled(const Handled&) : Handled() {}
    Handled& operator=(const Handled&) { return *this; }
    ~Handled() { block_->target = nullptr; }

    const std::shared_ptr<HandleBlock>& handleBlock() const { return block_; }
    // Empties every handle now, before the derived parts are torn down.
    void ClearHandles() { block_->target = nullptr; }

  private:
    std::shared_ptr<HandleBlock> block_;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : block_(target ? static_cast<const Handled*>(target)->handleBlock() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return block_ && block_->target ? static_cast<T*>(block_->target) : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty handle; test it first");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { block_.reset(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    std::shared_ptr<HandleBlock> block_;
};

}  // namespace dog
