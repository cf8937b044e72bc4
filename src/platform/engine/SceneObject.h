#pragma once
// A scene object: name, tag, layer, own active flag, parent and children, a
// transform and its components. The world owns every object; a component owns
// nothing but its fields. Keep this class small: behaviour lives in components.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace dog {

class World;
struct StagedScene;

// Holds the transform ahead of the rest of the object (the handle block too).
struct ObjectTransform {
    explicit ObjectTransform(SceneObject& owner) : transform_(owner) {}
    Transform transform_;
};

// Aligned to a cache line: the transform, with the parent link and its pose
// check, starts the object, so checking a pose still good reads the object's
// first two cache lines only.
class alignas(64) SceneObject : private ObjectTransform, public Handled {
  public:
    SceneObject(World& world, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    // Objects live in one pool (ObjectPool.h), so a scene's transforms sit together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    World& world() const { return *world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    // Active in the hierarchy = own flag and every ancestor's.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    bool persistent() const { return persistent_; }
    // In the world (not a template or a scene still being loaded).
    bool attached() const { return attached_; }
    bool destroying() const { return destroying_; }

    SceneObject* parent() const { return parent_; }
    std::span<SceneObject* const> children() const { return children_; }
    // Reparents (null = root), keeping the world pose unless told otherwise.
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    // Child by path "A/B/C" below this object (active or not).
    SceneObject* FindChild(std::string_view path) const;
    // "Root/A/B" for messages and scripts.
    std::string Path() const;

    std::span<const std::unique_ptr<Component>> components() const { return components_; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;

    // Adds a component of a registered type; created and enabled at once if the
    // object is live.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);

  private:
    friend class World;
    friend class SceneStager;
    friend class Transform;
    friend std::unique_ptr<StagedScene> CloneTree(World& world, const SceneObject& root);
    // The link itself is kept in the transform, beside the pose check that reads it.
    ParentLink& parent_ = transform_.link_;
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until attached
    bool persistent_ = false;
    bool attached_ = false;
    bool destroying_ = false;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldSlot_ = 0;  // index in World::objects_ when attached
};

// ---- templates ----

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = Component::As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = Component::As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && attached_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && attached_) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_)
        for (auto* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

}  // namespace dog
