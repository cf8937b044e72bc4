/*
 * Sets up a world that runs without a window and advances only when a test steps it, in frames of
 * fixed length. A scene text is first staged against the world and then swapped in, and the
 * lookups throw on a missing object, which ends the running test.
 */
#include "support/TestWorld.h"

#include <cmath>
#include <stdexcept>

#include "app/Registration.h"

namespace dog::test {

TestWorld::TestWorld(const std::function<void(TypeRegistry&)>& registerTypes)
    : store(console, {}), world(registry, console) {
    console.SetStderr(false);
    if (registerTypes)
        registerTypes(registry);
    else
        RegisterAll(registry);
    world.SetStore(&store);
    world.SetHeadless(true);
    // A fixed start time keeps anything that reads the world's clock the same on every run.
    world.clock().UseSimulated(
        std::chrono::system_clock::from_time_t(1767225600));  // 2026-01-01 UTC
}

void TestWorld::Load(std::string_view sceneJson, std::string name) {
    auto staged = StageSceneText(world, sceneJson, name + ".scene.json");
    world.LoadStaged(std::move(staged), std::move(name));
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

void TestWorld::StepSeconds(double seconds) {
    // Rounds to the nearest frame, because the division can land just under a whole number and a
    // plain cast would then drop a frame: 0.05 s gives 3 frames, 0.2 s gives 12.
    Step(static_cast<int>(std::lround(seconds / kFrame)));
}

SceneObject& TestWorld::Obj(std::string_view path) {
    SceneObject* o = world.FindByPath(path);
    if (!o) Fail("no object at " + std::string(path));
    return *o;
}

void TestWorld::Fail(const std::string& what) {
    throw std::runtime_error(what);
}

}  // namespace dog::test
