#pragma once
// `dogsim scenes validate [DIR]`: stages every NAME.scene.json (its includes
// and prefab instances with it) and every templates/NAME.template.json with
// every type registered, and refuses part files no scene includes, so a bad type,
// field, reference, binding or value is found before anyone plays. A staged scene
// must also keep the content rules (ContentRules.h): clips, career levels.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace dog {

class TypeRegistry;

// Prints "ok NAME" (scenes) or "ok template NAME" on `out` per good file, and each
// bad file's error (it names the file and the JSON path) on `err`.
// Exit code: 0 all good; 2 a file failed, or the folder is missing or holds no scene.
// `registerTypes` fills the registry; empty: RegisterAll.
int ValidateScenes(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                   const std::function<void(TypeRegistry&)>& registerTypes = {});

// `dogsim scenes flatten NAME`: prints the scene as the loader sees it, every
// include and prefab instance expanded, as JSON. Exit 2 on an unknown name or bad file.
int FlattenScene(const std::filesystem::path& dir, const std::string& name, std::ostream& out,
                 std::ostream& err, const std::function<void(TypeRegistry&)>& registerTypes = {});

}  // namespace dog
