#pragma once
// Scene expansion: includes and prefab instances turned into plain objects,
// before anything is staged (docs/scene-format.md is the designer's guide).
//
//   { "include": ["MainScene/hud.json"],              // parts, spliced in order
//     "objects": [
//       { "template": "Level", "idPrefix": "L3", "position": [120, 0, 0],
//         "overrides": { "Path": { "LevelSuccess": { "goal": 2 }, "active": false } } },
//       { "id": "Levels", "include": ["MainScene/levels/L04.json"] } ] }
//
// An instance copies the template's tree; its inner ids become PREFIX/ID
// (PREFIX: "idPrefix", else the instance's "id", else a private one) and the
// references and binding targets inside the copy follow them. The instance's
// own keys replace the root's, its "components" and "children" are added,
// and "overrides" set fields by inner path ("" is the root) and component type
// ("Type#2" for the second of a type). An included file is
// {"objects": [...], "templates": {...}, "include": [...]}, named relative to
// the scene folder and never outside it.
//
// Every expanded object and component carries "$at": [file, JSON path] so
// the stager's errors name where the content was written; overridden fields
// carry theirs in "$over". StripOrigins removes both (scenes flatten). For a
// loader, the components of a plain object from a file read for this load
// carry none: each has the origin after its object's ("$at" + 1 + its index).
//
// For a loader (origins given) most instances are not copied: a number
// stands for one in its objects or children list, and the stager builds it
// from the template's tree with the renames and overrides laid on top (SceneInstance),
// which is what the copy would have built. The copy stays where it is needed:
// inside templates, for "$value"s, added components or children, binding
// targets into the template, renaming overrides and every override error.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/engine/Reflection.h"

namespace dog {

class SceneLibrary;

// Nesting deeper than this is refused rather than risking the stack.
inline constexpr int kMaxSceneDepth = 256;

// The expanded document: "objects" and the file's expanded "templates".
// Throws LoadError naming the file and JSON path. Without a library, includes
// and library templates are unknown.
// `included`, when given, receives every file included, once each.
// Where expanded content was written, kept beside the document: a loader
// hands one in and "$at" / "$over" entries become indices into `entries`
// (small numbers cost nothing to build and free, where a [file, path] array
// for every object and component costs more than the object itself).
// A template's own ids, for the references its instances rename.
struct SceneTemplateIds {
    std::unordered_set<std::string> own;
    std::string rootId;         // the root's, when it has one
    bool rootIdTwice = false;   // another object of the template has it too
    std::uint32_t objects = 0;  // objects in the tree
};

// A prefab instance the stager builds straight from its template's expanded
// tree (no copy of it is made): the instance's renames and overrides, laid
// over the template as it is read. Inner objects are numbered in tree order
// (the root is 0). What stands for it in the expanded document is its number
// in SceneOrigins::instances; its own keys are read from the instance as
// written (`own`, in a document kept in SceneOrigins::sources).
struct SceneInstance : IdRemap {
    const json* tree = nullptr;  // kept in SceneOrigins::templates
    std::shared_ptr<const SceneTemplateIds> ids;
    std::string prefix;
    std::string id;  // the instance's own id (hasId)
    bool hasId = false;
    bool nameFromId = false;    // it has an id and no name: the id names it
    const json* own = nullptr;  // {"template": ..., "position": ..., "overrides": ...}
    std::uint32_t at = 0;       // where it was written (into SceneOrigins::entries)
    // Overridden object keys by object (the root's too): {"tag": ..., "$over": {"tag": origin}}.
    std::vector<std::pair<std::uint32_t, json>> objects;  // by object, ascending
    struct Component {
        std::uint32_t object = 0, component = 0;  // the component's index on its object
        const json* fields = nullptr;             // the override as written: {"speed": 3}
        std::uint32_t at = 0;                     // where; a field NAME is at AT/NAME
    };
    std::vector<Component> components;  // by object, then component, ascending

    const json* ObjectLayer(std::uint32_t object) const;
    const Component* ComponentLayer(std::uint32_t object, std::uint32_t component) const;
    void Map(std::string& id) const override;
};

struct SceneOrigins {
    struct Entry {
        std::uint32_t file = 0;  // into files
        std::uint32_t path = 0;  // the JSON path ("/" for the file's root): offset into paths
        std::uint32_t pathSize = 0;
    };
    std::vector<std::string> files;
    std::vector<Entry> entries;
    std::string paths;  // every entry's path, end to end (one buffer, not a string each)
    std::vector<SceneInstance> instances;
    std::map<const json*, json> templates;  // the trees instances are built from
    std::vector<json> sources;              // the files read, which instances point into
    // Set by the loader: whether the document handed over may hold a
    // "$value" (its parser saw the key), so expansion need not look.
    bool docHasValues = true;
    std::string_view PathOf(const Entry& e) const { return {paths.data() + e.path, e.pathSize}; }
    // The origin an "$at" / "$over" value names; false when it names none.
    bool Read(const json& at, std::string& file, std::string& path) const;
};

// With origins, a document passed by reference must outlive them (instances
// point into it); one handed over is kept in them.
json ExpandScene(const TypeRegistry& registry, const json& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included = nullptr,
                 SceneOrigins* origins = nullptr);
// The same, taking the document: its objects' values are moved rather than copied.
json ExpandScene(const TypeRegistry& registry, json&& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included = nullptr,
                 SceneOrigins* origins = nullptr);
// ParseSceneFile (SceneFile.h), also telling whether any object of the file
// has a "$value" key.
json ParseScenePart(const std::filesystem::path& file, bool& hasValues);
// A copy without the "$at" / "$over" bookkeeping.
json StripOrigins(const json& doc);

}  // namespace dog
