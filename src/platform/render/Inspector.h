#pragma once
// The developer inspector (F1): the scene tree; the selected object's
// transform, components and their registered fields, editable (values go
// back through the registry as JSON, like a scene file would set them) and
// their operations, callable; the settings store, editable; the console.
#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Handle.h"
#include "platform/render/SceneRenderer.h"

namespace dog {

class World;
class SceneObject;
class Component;
class SettingsStore;

class Inspector {
  public:
    bool visible = false;

    // Draws the inspector window when visible; call between ImGui::NewFrame and Render.
    void Draw(World& world, SettingsStore& store, Console& console, const SceneStats& stats);

  private:
    void SceneTab(World& world);
    void Tree(SceneObject& o);
    void ObjectPanel(World& world, SceneObject& o);
    void ComponentPanel(World& world, Component& c);
    void StoreTab(SettingsStore& store);
    void ConsoleTab(World& world, Console& console);
    void StatsTab(World& world, const SceneStats& stats);

    Ref<SceneObject> selected_;
    std::string fieldError_;  // the last edit that did not read
    std::string editing_;     // "component address/field" of the open JSON edit
    std::string editText_;
    Ref<Component> pendingOp_;  // an operation clicked this frame, run after the panels
    std::string pendingOpName_;
    std::string newKey_, newValue_;
    int newType_ = 0;
    std::vector<LogLine> lines_;  // console copy, refreshed a few times a second
    double linesAt_ = -1;         // unscaled time of the copy
    std::string filter_;
    bool errorsOnly_ = false;
};

}  // namespace dog
