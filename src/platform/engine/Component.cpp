#include "platform/engine/Component.h"

#include "platform/engine/Console.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool on) {
    world().SetComponentEnabled(*this, on);
}

SequenceHandle Component::StartSequence(Sequence s) {
    return world().StartSequence(*this, std::move(s));
}
void Component::StopSequence(SequenceHandle& h) {
    world().StopSequence(h);
    h = {};
}
void Component::StopAllSequences() {
    world().StopSequences(*this);
}

void Component::Invoke(std::string_view op, double seconds) {
    world().Invoke(*this, op, seconds, 0.0);
}
void Component::InvokeRepeating(std::string_view op, double delay, double interval) {
    world().Invoke(*this, op, delay, interval);
}
void Component::CancelInvoke() {
    world().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view op) {
    world().CancelInvoke(*this, op);
}
bool Component::ContentError(std::string_view what, std::string_view message) {
    for (auto& r : reported_)
        if (r == what) return false;
    reported_.emplace_back(what);
    world().console().Error(message);
    return true;
}

void Component::InvokeTyped(std::string key, std::function<void(Component&)> fn, double seconds) {
    world().Invoke(*this, std::move(key), std::move(fn), seconds);
}
bool Component::IsInvoking(std::string_view op) const {
    return world().IsInvoking(*this, op);
}

}  // namespace dog
