#pragma once
// Scene files: JSON object trees, loaded by name from the scenes folder.
//
//   {
//     "objects": [
//       { "id": "door", "name": "Door", "tag": "Untagged", "layer": "Default",
//         "active": true, "persistent": false,
//         "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//         "components": [ { "type": "Door", "enabled": true, "speed": 2.5,
//                           "handle": {"ref": "knob"},
//                           "label": {"ref": "txt", "component": "Text"} } ],
//         "children": [ ... ] },
//       { "id": "bone1", "template": "Bone", "position": [1, 0, 4] }
//     ],
//     "templates": { "Spark": { ...object... } }
//   }
//
// Templates come from the file's "templates" or from templates/NAME.template.json
// (one object). Includes and prefab instances with overrides are expanded
// first (SceneExpand.h). A load is all or nothing: every error names the file and the
// JSON path, and nothing of the failed file reaches the world.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/SceneObject.h"

namespace dog {

class World;

// Objects built but not in the world yet (a scene being loaded, a template, a clone).
struct StagedScene {
    std::vector<std::unique_ptr<SceneObject>> all;  // every object, parents first
    std::vector<SceneObject*> roots;
};

// The scene folder: which scenes exist, and the templates, staged once each.
class SceneLibrary {
  public:
    explicit SceneLibrary(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }
    // Scene names from NAME.scene.json files; a name is only ever looked up here.
    std::vector<std::string> Names() const;
    bool Has(std::string_view name) const;
    std::filesystem::path FileOf(std::string_view name) const;  // empty if unknown

    // Stages a scene; throws LoadError. `progress` gets 0..1. Thread-safe.
    // The expanded scene (includes and prefabs spliced in) is kept and used
    // again while none of the files it was built from has changed.
    std::unique_ptr<StagedScene> Stage(World& world, std::string_view name,
                                       const std::function<void(float)>& progress = {});
    // A template tree by name (null if there is none); throws LoadError when its file is bad.
    std::shared_ptr<SceneObject> Template(World& world, std::string_view name);
    std::vector<std::string> TemplateNames() const;

    // A scene expanded as the stager sees it: includes and prefab instances
    // spliced in (SceneExpand.h). Throws LoadError.
    json Expand(const TypeRegistry& registry, std::string_view name,
                std::vector<std::filesystem::path>* included = nullptr);
    // A library template's JSON, parsed once; null doc when there is none.
    struct TemplateText {
        std::shared_ptr<const json> doc;
        std::filesystem::path file;
    };
    TemplateText TemplateSource(std::string_view name);
    // The file an include names: relative to the folder, a .json file inside
    // it (symbolic links included); anything else throws LoadError.
    std::filesystem::path PartFile(std::string_view relative) const;
    // Every .json file under the folder that is neither a scene nor a template.
    std::vector<std::filesystem::path> PartFiles() const;

  private:
    struct ExpandedScene;
    std::shared_ptr<const ExpandedScene> ExpandedFor(const TypeRegistry& registry,
                                                     std::string_view name,
                                                     const std::filesystem::path& file);

    std::filesystem::path dir_;
    std::map<std::string, std::filesystem::path, std::less<>> scenes_, templateFiles_;
    std::mutex templatesMutex_;
    std::map<std::string, std::shared_ptr<SceneObject>, std::less<>> templates_;
    std::map<std::string, std::shared_ptr<const json>, std::less<>> templateTexts_;
    std::mutex expandedMutex_;
    std::map<std::string, std::shared_ptr<const ExpandedScene>, std::less<>> expanded_;
};

// Reads and parses one JSON file; throws LoadError naming it.
json ParseSceneFile(const std::filesystem::path& file);

// Builds a staged tree from scene JSON text. `file` names it in errors.
std::unique_ptr<StagedScene> StageSceneJson(World& world, const json& doc, const std::string& file,
                                            SceneLibrary* library,
                                            const std::function<void(float)>& progress = {});
std::unique_ptr<StagedScene> StageSceneText(World& world, std::string_view text,
                                            const std::string& file,
                                            SceneLibrary* library = nullptr);

// Copies a tree (live or staged): every registered field, references inside
// the tree remapped to the copy, the rest kept.
std::unique_ptr<StagedScene> CloneTree(World& world, const SceneObject& root);

// Layer names of the scenes and physics masks.
int LayerFromName(std::string_view name);  // -1 if unknown
std::string LayerName(int layer);
int LayerMask(std::initializer_list<std::string_view> names);

}  // namespace dog
