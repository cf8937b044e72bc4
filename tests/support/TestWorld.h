#pragma once
// A small world for unit tests: registry, console capture, an in-memory
// settings store, and a scene built from a JSON string, stepped at 60 fps.
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "support/SourcePaths.h"

namespace dog::test {

// The shipped scene folder, for tests that load scenes by name. Derive from it
// before TestWorld so it outlives the world (an asynchronous load may still be
// staging from it).
struct ShippedScenes {
    SceneLibrary lib{SourceDir() + "/scenes"};
};

class TestWorld {
  public:
    // Registers every type of the game and platform unless given its own registration.
    explicit TestWorld(const std::function<void(TypeRegistry&)>& registerTypes = {});

    TypeRegistry registry;
    Console console;
    SettingsStore store;
    World world;

    // Replaces the scene with one built from JSON text; throws LoadError.
    void Load(std::string_view sceneJson, std::string name = "Test");
    void Step(int frames = 1);
    void StepSeconds(double seconds);  // whole frames at 60 fps
    static constexpr double kFrame = 1.0 / 60.0;

    SceneObject& Obj(std::string_view path);  // fails the test when absent
    template <class T>
    T& Get(std::string_view path) {
        T* c = Obj(path).GetComponent<T>();
        if (!c) Fail("no component of the asked type on " + std::string(path));
        return *c;
    }

  private:
    [[noreturn]] static void Fail(const std::string& what);
};

}  // namespace dog::test
