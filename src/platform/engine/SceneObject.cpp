/*
 * Hands changes of activity, parent and components to the world, and answers lookups by walking
 * child and component lists in order. Memory comes from a pool. Reparenting goes through the world
 * first, then rewrites the local transform if the world pose is to be kept.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/World.h"

namespace dog {

// Another size goes to the global heap; operator delete repeats the test so memory returns where
// it came from.
void* SceneObject::operator new(std::size_t size) {
    if (size != sizeof(SceneObject)) return ::operator new(size);
    return ObjectPool::Of<SceneObject>().Allocate();
}

void SceneObject::operator delete(void* p, std::size_t size) noexcept {
    if (size != sizeof(SceneObject)) return ::operator delete(p);
    ObjectPool::Free(p, size);
}

SceneObject::SceneObject(World& world, std::string name)
    : ObjectTransform(*this), world_(&world), name_(std::move(name)) {}

// Handles are cleared while every component still exists; the members are destroyed only after
// this body.
SceneObject::~SceneObject() {
    ClearHandles();
    for (auto& c : components_) c->ClearHandles();
}

void SceneObject::SetActive(bool on) {
    world_->SetObjectActive(*this, on);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    for (SceneObject* p = parent; p; p = p->parent_)
        assert(p != this && "an object cannot become its own descendant");
    // Read before Reparent, which changes the parent these world values depend on.
    glm::vec3 pos = transform_.position();
    glm::quat rot = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    world_->Reparent(*this, parent);
    if (keepWorldPose) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // World scale 2 under a parent of 4 gives 0.5 on that axis; the floor avoids dividing by
        // zero.
        glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        transform_.localScale = scale / glm::max(ps, glm::vec3(1e-6f));
    }
}

// An empty path gives this object; each level takes the first match not being destroyed, without
// backtracking.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->type().IsA(typeName)) return c.get();
    return nullptr;
}

Component& SceneObject::AddComponent(const TypeInfo& type) {
    return world_->AddComponent(*this, type);
}

}  // namespace dog
