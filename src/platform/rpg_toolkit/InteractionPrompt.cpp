/*
 * Turns a key press into a message to one remembered target. Register and Unregister change that
 * target and refresh the label through Show; OnFrame then watches the key, and OnGui draws the
 * caption itself when no label is set.
 */
#include "platform/rpg_toolkit/InteractionPrompt.h"

#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/RpgGlobals.h"

namespace dog {

void InteractionPrompt::Register(SceneObject& target, std::string message, std::string caption) {
    // A mount holds the prompt until it unregisters or is destroyed, so nothing else can take the
    // key meanwhile.
    if (target_ && target_->CompareTag("Mount")) return;
    target_ = &target;
    message_ = std::move(message);
    caption_ = std::move(caption);
    Show();
}

void InteractionPrompt::Unregister(SceneObject& target) {
    // A late goodbye must not clear a newer target: after A and then B register, Unregister(A)
    // changes nothing.
    if (target_.get() != &target) return;
    target_.reset();
    Show();
}

void InteractionPrompt::Show() {
    if (!label) return;
    label->SetText(target_ ? "[E] " + caption_ : "");
    label->object().SetActive(static_cast<bool>(target_));
}

void InteractionPrompt::OnFrame() {
    if (!target_ && label && label->object().activeSelf()) Show();  // the target was destroyed
    if (RpgGlobals::freezeAll || !target_ || message_.empty()) return;
    if (world().System<Input>().GetKeyDown(key)) world().SendMessage(*target_, message_, {}, true);
}

void InteractionPrompt::OnGui(ImmediateGui& gui) {
    if (!target_ || RpgGlobals::freezeAll || label) return;
    const glm::vec2 s = gui.screenSize();
    gui.Label({s.x / 2 - 60, s.y - 110, 120, 40}, "[E] " + caption_);
}

InteractionPrompt* InteractionPrompt::Of(const SceneObject& character) {
    return character.GetComponentInChildren<InteractionPrompt>(true);
}

void InteractionPrompt::Describe(TypeBuilder<InteractionPrompt>& t) {
    t.Field("key", &InteractionPrompt::key).Field("label", &InteractionPrompt::label);
}

}  // namespace dog
