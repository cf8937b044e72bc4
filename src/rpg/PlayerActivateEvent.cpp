/*
 * Each frame casts a look ray to decide whether the hint is shown, and a key press casts its own
 * ray to find the event to start. LookedAt is the shared test, so hint and key follow the same
 * distance and tag rule. RpgGlobals::freezeAll suspends both input and drawing.
 */
#include "rpg/PlayerActivateEvent.h"

#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

Rect PlayerActivateEvent::HintRect(glm::vec2 screen) {
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    // Centred horizontally, with its top 65 px above the bottom edge: a screen of 800 by 600 gives
    // x 350 and y 535. The halving is done on integers, so an odd width rounds down.
    return {static_cast<float>(w / 2 - 50), static_cast<float>(h - 65), 100.0f, 50.0f};
}

void PlayerActivateEvent::OnFirstRun() {
    // A player assigned in the scene is kept; otherwise the parent chain is followed to its top.
    if (player) return;
    SceneObject* root = &object();
    while (root->parent()) root = root->parent();
    player = root;
}

SceneObject* PlayerActivateEvent::LookedAt() const {
    RaycastHit hit;
    auto& physics = world().System<PhysicsWorld>();
    if (!physics.Raycast(transform().position(), transform().forward(), checkDistance,
                         kDefaultRaycastLayers, hit))
        return nullptr;
    SceneObject& o = hit.collider->object();
    // Just the object the ray reports is tested, so an untagged one in front hides a tagged one
    // behind it.
    return o.CompareTag("TriggerEvent") ? &o : nullptr;
}

void PlayerActivateEvent::OnFrame() {
    // Leaves showUi_ at its last value, which is why OnGui tests freezeAll again.
    if (RpgGlobals::freezeAll) return;
    if (world().System<Input>().GetKeyDown(triggerKey)) ActivateEvent();
    showUi_ = LookedAt() != nullptr;
}

void PlayerActivateEvent::ActivateEvent() {
    SceneObject* o = LookedAt();
    if (!o) return;
    // The tag alone isn't enough: an object without a ScriptedEvent is logged and nothing starts.
    if (auto* e = o->GetComponent<ScriptedEvent>())
        e->ActivateAsTrigger();
    else
        world().console().LogOncef("'{}' is tagged TriggerEvent but has no ScriptedEvent",
                                   o->Path());
}

void PlayerActivateEvent::OnGui(ImmediateGui& gui) {
    if (showUi_ && !RpgGlobals::freezeAll)
        gui.Label(HintRect(gui.screenSize()), "[" + triggerKey + "] Check", textStyle);
}

void PlayerActivateEvent::Describe(TypeBuilder<PlayerActivateEvent>& t) {
    using P = PlayerActivateEvent;
    t.Field("triggerKey", &P::triggerKey)
        .Field("checkDistance", &P::checkDistance)
        .Field("player", &P::player)
        .Field("textStyle", &P::textStyle)
        .Field("activateEvent", &P::activateEvent);
}

}  // namespace dog
