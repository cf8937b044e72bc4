/*
 * Shows or hides the target object by setting its active flag; when the target reference yields no
 * object, each operation does nothing.
 */
#include "platform/engine/PanelSwitch.h"

#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

void PanelSwitch::Describe(TypeBuilder<PanelSwitch>& t) {
    t.Field("target", &PanelSwitch::target)
        .Field("hiddenOnceStored", &PanelSwitch::hiddenOnceStored)
        .Op("Open", &PanelSwitch::Open)
        .Op("Close", &PanelSwitch::Close)
        .Op("Toggle", &PanelSwitch::Toggle);
}

void PanelSwitch::OnCreate() {
    // Only reads the store: nothing here writes the key, so the answer must be recorded elsewhere.
    if (!hiddenOnceStored.empty() && world().store().GetInt(hiddenOnceStored, 0) != 0) Close();
}

void PanelSwitch::Open() {
    if (SceneObject* o = target.get()) o->SetActive(true);
}

void PanelSwitch::Close() {
    if (SceneObject* o = target.get()) o->SetActive(false);
}

void PanelSwitch::Toggle() {
    if (SceneObject* o = target.get()) o->SetActive(!o->activeSelf());
}

}  // namespace dog
