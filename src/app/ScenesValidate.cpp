/*
 * Checks a folder of scenes by building everything in it, or prints one scene fully expanded as
 * JSON. Both functions open a SceneLibrary on the folder and fill a fresh TypeRegistry, from the
 * caller's function if there is one. Validation then runs templates, scenes and leftover part
 * files through one shared `check` step, which counts them and turns exceptions into error lines.
 * The scene pass has to come before the part pass, because it collects the list of included files
 * that the part pass searches.
 */
#include "app/ScenesValidate.h"

#include <ostream>

#include "app/ContentRules.h"
#include "app/Registration.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneExpand.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

int FlattenScene(const std::filesystem::path& dir, const std::string& name, std::ostream& out,
                 std::ostream& err, const std::function<void(TypeRegistry&)>& registerTypes) {
    SceneLibrary library(dir);
    if (!library.Has(name)) {
        std::string names;
        for (auto& n : library.Names()) names += (names.empty() ? "" : ", ") + n;
        err << "scenes flatten: there is no scene named '" << name << "' in " << dir.string()
            << " (scenes: " << names << ")\n";
        return 2;
    }
    TypeRegistry registry;
    if (registerTypes)
        registerTypes(registry);
    else
        RegisterAll(registry);
    try {
        // The full text is built before anything is written, so a scene that throws leaves `out`
        // empty.
        out << StripOrigins(library.Expand(registry, name)).dump(2) << '\n';
    } catch (const std::exception& e) {
        err << e.what() << '\n';
        return 2;
    }
    return 0;
}

int ValidateScenes(const std::filesystem::path& dir, std::ostream& out, std::ostream& err,
                   const std::function<void(TypeRegistry&)>& registerTypes) {
    std::error_code ec;
    // With an error_code, a missing or unreadable path gives false here instead of an exception.
    if (!std::filesystem::is_directory(dir, ec)) {
        err << "scenes validate: " << dir.string() << " is not a folder\n";
        return 2;
    }
    SceneLibrary library(dir);
    if (library.Names().empty()) {
        err << "scenes validate: " << dir.string() << " holds no NAME.scene.json file\n";
        return 2;
    }
    TypeRegistry registry;
    if (registerTypes)
        registerTypes(registry);
    else
        RegisterAll(registry);
    Console console;
    console.SetStderr(false);
    // The world is handed the addresses of the store and the library, so both are declared before
    // it and destroyed after it.
    SettingsStore store(console, {});
    World world(registry, console);
    world.SetStore(&store);
    world.SetScenes(&library);
    world.SetHeadless(true);

    int failed = 0, total = 0;
    auto check = [&](const std::string& label, auto&& stage) {
        ++total;
        try {
            stage();
            out << "ok " << label << '\n';
        } catch (const std::exception& e) {
            ++failed;
            err << e.what() << '\n';
        }
    };
    // Templates first, each on its own line; a scene that uses a bad one fails as well.
    for (const std::string& name : library.TemplateNames())
        check("template " + name, [&] {
            if (!library.Template(world, name)) throw LoadError("template " + name + ": not found");
        });
    std::vector<std::filesystem::path> included;
    for (const std::string& name : library.Names())
        check(name, [&] {
            std::vector<std::filesystem::path> mine;
            library.Expand(registry, name, &mine);
            auto staged = library.Stage(world, name);
            // Recorded before the content rules run, so a scene that only breaks a rule still
            // marks its parts as used.
            included.insert(included.end(), mine.begin(), mine.end());
            std::vector<std::string> broken = CheckContentRules(world, *staged, name);
            if (broken.empty()) return;
            // Three broken rules print two lines here and throw the third, so the scene counts as
            // one failure.
            for (std::size_t i = 0; i + 1 < broken.size(); ++i) err << broken[i] << '\n';
            throw LoadError(broken.back());
        });
    // A part no scene includes is content nobody sees: most likely a typo in an include.
    for (const auto& part : library.PartFiles()) {
        bool used = false;
        for (const auto& f : included) {
            std::error_code ec;
            // Compares the files on disk, so two spellings of one path match.
            used = used || std::filesystem::equivalent(f, part, ec);
        }
        // Used parts are not counted; an unused one raises both `total` and `failed`.
        if (!used)
            check(part.string(),
                  [&] { throw LoadError(part.string() + ": no scene includes this file"); });
    }
    if (failed > 0) {
        err << failed << " of " << total << " files failed\n";
        return 2;
    }
    out << total << " files ok\n";
    return 0;
}

}  // namespace dog
