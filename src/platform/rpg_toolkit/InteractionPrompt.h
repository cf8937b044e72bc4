#pragma once
// The player's "[E] Talk" prompt: one registered target at a time; the
// interact key sends the registered message to it.
//
// Contract:
//   Register(target, message, caption)  replaces the registered target,
//       unless the registered one is a mount (tagged "Mount"): then ignored.
//   Unregister(target)  clears the prompt when target is the registered one.
//   Each frame, unless RpgGlobals::freezeAll: the key going down sends the
//   message to the target, a receiver expected (logged once when none). An
//   empty message only shows the caption (the target reads the key itself).
//   The caption shows "[E] " + caption in `label` (when set; the label's
//   object is shown only while a target is registered) and in the GUI.
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/UiGraphics.h"

namespace dog {

class InteractionPrompt : public Component {
  public:
    std::string key = "e";
    Ref<Text> label;  // may be unset

    void Register(SceneObject& target, std::string message, std::string caption);
    void Unregister(SceneObject& target);
    SceneObject* target() const { return target_.get(); }
    const std::string& caption() const { return caption_; }

    static InteractionPrompt* Of(const SceneObject& character);

    void OnFrame() override;
    void OnGui(ImmediateGui& gui) override;
    static void Describe(TypeBuilder<InteractionPrompt>& t);

  private:
    void Show();
    Ref<SceneObject> target_;
    std::string message_, caption_;
};

}  // namespace dog
