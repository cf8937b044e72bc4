#pragma once
// Look and press: a ray from its object along its forward direction finds an
// object tagged "TriggerEvent"; the trigger key starts that object's scripted
// event as a trigger, and a "[key] Check" hint is drawn while one is in sight.
#include <string>

#include "platform/engine/Gui.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"

namespace dog {

class PlayerActivateEvent : public Component {
  public:
    std::string triggerKey = "e";
    float checkDistance = 1.5f;  // m of the look ray
    Ref<SceneObject> player;     // defaults to the root of its own object
    GuiStyle textStyle;
    Ref<ScriptedEvent> activateEvent;  // kept for scene data; not used

    bool showUi() const { return showUi_; }
    // The hint's rectangle on a screen of that size (px).
    static Rect HintRect(glm::vec2 screen);

    void OnFirstRun() override;
    void OnFrame() override;
    void OnGui(ImmediateGui& gui) override;
    static void Describe(TypeBuilder<PlayerActivateEvent>& t);

  private:
    SceneObject* LookedAt() const;
    void ActivateEvent();
    bool showUi_ = false;
};

}  // namespace dog
