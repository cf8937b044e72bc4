/*
 * Gives engine tests two components, a record and an enum whose Describe functions tie scene-file
 * names to members. Probe appends its hooks to the list behind HookLog(), so the order of hooks
 * across objects can be read from one vector. RegisterEngineTestTypes has to run on a world's
 * registry before scene text names these types. The list outlives every world, so a test that
 * reads it must clear it first.
 */
#pragma once
// Small components the engine tests share: they log their hooks to one list.
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog::test {

// The static sits in an inline function, so every source file that includes this header shares one
// vector.
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

// Logs every lifecycle hook as "name:Hook".
class Probe : public Component {
  public:
    std::string label = "probe";
    int frames = 0;
    int physicsSteps = 0;
    int calls = 0;
    int lastArg = 0;
    Ref<SceneObject> other;
    Ref<Probe> peer;

    void OnCreate() override { Log("Create"); }
    void OnEnable() override { Log("Enable"); }
    void OnDisable() override { Log("Disable"); }
    void OnFirstRun() override { Log("FirstRun"); }
    void OnFrame() override {
        // The old value is compared, so the first frame alone is logged while the count keeps
        // rising.
        if (frames++ == 0) Log("Frame");
    }
    void OnPhysicsStep() override { physicsSteps++; }
    void OnDestroy() override { Log("Destroy"); }
    void Ping() { calls++; }
    void Add(int n) {
        calls++;
        lastArg = n;
    }
    void Throw() { throw std::runtime_error("boom"); }

    // The counters are not described, so scene text cannot set them and a walk over the registered
    // fields does not show them.
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Op("Ping", &Probe::Ping)
            .Op("Add", &Probe::Add)
            .Op("Throw", &Probe::Throw);
    }

  private:
    // The label is read at the moment of the hook: with label "goal", OnEnable adds "goal:Enable".
    void Log(const char* hook) { HookLog().push_back(label + ":" + hook); }
};

// A record and an enum, for scene-file field tests.
enum class Mood { Calm, Happy };
struct Step {
    std::string name;
    float seconds = 0;
    static void Describe(TypeBuilder<Step>& t) {
        t.Field("name", &Step::name).Field("seconds", &Step::seconds);
    }
};

class Holder : public Component {
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string word;
    glm::vec3 offset{0};
    // The constructor takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<Step> steps;
    std::vector<Ref<SceneObject>> targets;
    Ref<Probe> probe;
    TemplateRef spawn;

    static void Describe(TypeBuilder<Holder>& t) {
        t.Field("count", &Holder::count)
            .Field("speed", &Holder::speed)
            .Field("flag", &Holder::flag)
            .Field("word", &Holder::word)
            .Field("offset", &Holder::offset)
            .Field("turn", &Holder::turn)
            .Field("mood", &Holder::mood)
            .Field("numbers", &Holder::numbers)
            .Field("steps", &Holder::steps)
            .Field("targets", &Holder::targets)
            .Field("probe", &Holder::probe)
            .Field("spawn", &Holder::spawn);
    }
};

inline void RegisterEngineTestTypes(TypeRegistry& r) {
    r.Register<Probe>("Probe");
    r.Register<Step>("Step");
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}});
    r.Register<Holder>("Holder");
}

}  // namespace dog::test
