/*
 * Passes the touch controls' axes and sprint button to the AnimalController on the same object
 * once per frame. The controller keeps the last input it was given, so this component has to clear
 * it when disabled.
 */
#include "platform/locomotion/AnimalInput.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/touch/TouchControls.h"

namespace dog {

void AnimalInput::OnFrame() {
    auto* controller = GetComponent<AnimalController>();
    if (!controller) {
        ContentError("AnimalController",
                     fmt::format("AnimalInput on '{}' has no AnimalController beside it; the "
                                 "input goes nowhere",
                                 object().Path()));
        return;
    }
    // Physics steps come before OnFrame within a world step, so this input first moves the body in
    // a later physics step.
    const auto& controls = world().System<TouchControls>();
    controller->SetInput({controls.GetAxis(horizontalAxis), controls.GetAxis(verticalAxis)},
                         controls.GetButton(sprintButton));
}

void AnimalInput::OnDisable() {
    if (auto* controller = GetComponent<AnimalController>()) controller->SetInput({0, 0}, false);
}

void AnimalInput::Describe(TypeBuilder<AnimalInput>& t) {
    t.Field("horizontalAxis", &AnimalInput::horizontalAxis)
        .Field("verticalAxis", &AnimalInput::verticalAxis)
        .Field("sprintButton", &AnimalInput::sprintButton);
}

}  // namespace dog
