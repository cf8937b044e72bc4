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
// carry theirs in "$over". StripOrigins removes both (scenes flatten).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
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
struct SceneOrigins {
    struct Entry {
        std::uint32_t file = 0;  // into files
        std::uint32_t path = 0;  // the JSON path ("/" for the file's root): offset into paths
        std::uint32_t pathSize = 0;
    };
    std::vector<std::string> files;
    std::vector<Entry> entries;
    std::string paths;  // every entry's path, end to end (one buffer, not a string each)
    std::string_view PathOf(const Entry& e) const { return {paths.data() + e.path, e.pathSize}; }
    // The origin an "$at" / "$over" value names; false when it names none.
    bool Read(const json& at, std::string& file, std::string& path) const;
};

json ExpandScene(const TypeRegistry& registry, const json& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included = nullptr,
                 SceneOrigins* origins = nullptr);
// The same, taking the document: its objects' values are moved rather than copied.
json ExpandScene(const TypeRegistry& registry, json&& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included = nullptr,
                 SceneOrigins* origins = nullptr);
// A copy without the "$at" / "$over" bookkeeping.
json StripOrigins(const json& doc);

}  // namespace dog
