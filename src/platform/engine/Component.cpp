/*
 * Passes a component's requests for sequences, delayed calls and enabling on to the world its
 * scene object belongs to. What it keeps itself is the type slot counter and cast table behind
 * Component::As, both shared by the whole process, and each component's list of content errors
 * already logged.
 */
#include "platform/engine/Component.h"

#include <atomic>

#include "platform/engine/Console.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
// Casts by (own type slot, wanted type slot); types past the table's end are
// simply never remembered. Entries go from Unknown to their answer once, and
// every thread would write the same answer, so relaxed bytes are enough.
constexpr std::uint32_t kCastTypes = 1024;
// Static storage starts zeroed, and zero is Cast::Unknown, so that enumerator must stay first. The
// row is the component's own type: from 3 to 5 is entry 3 * 1024 + 5 = 3077.
std::atomic<std::uint8_t> castTable[kCastTypes * kCastTypes];
}  // namespace

std::uint32_t NextTypeSlot() {
    static std::atomic<std::uint32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Component::Cast Component::CachedCast(std::uint32_t from, std::uint32_t to) {
    // A component without a type comes in as ~0u and ends here too, so As falls back to
    // dynamic_cast.
    if (from >= kCastTypes || to >= kCastTypes) return Cast::Unknown;
    return static_cast<Cast>(castTable[from * kCastTypes + to].load(std::memory_order_relaxed));
}

void Component::RememberCast(std::uint32_t from, std::uint32_t to, Cast k) {
    if (from >= kCastTypes || to >= kCastTypes) return;
    castTable[from * kCastTypes + to].store(static_cast<std::uint8_t>(k),
                                            std::memory_order_relaxed);
}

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
    // Resets the caller's handle so that it no longer refers to the stopped sequence.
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
    if (!reported_) reported_ = std::make_unique<std::vector<std::string>>();
    // Only `what` is compared, so a second message under the same key is dropped even if its text
    // differs.
    for (auto& r : *reported_)
        if (r == what) return false;
    reported_->emplace_back(what);
    world().console().Error(message);
    return true;
}

void Component::InvokeTyped(std::string key, std::function<void(Component&)> fn, double seconds) {
    // The key comes from InvokeKey, which the typed CancelInvoke and IsInvoking rebuild to find
    // this call by string.
    world().Invoke(*this, std::move(key), std::move(fn), seconds);
}
bool Component::IsInvoking(std::string_view op) const {
    return world().IsInvoking(*this, op);
}

}  // namespace dog
