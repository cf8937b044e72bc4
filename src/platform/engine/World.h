#pragma once
// The world: every scene object, the frame loop, time, sequences, delayed
// calls, messages, scene loading and the services components reach through it.
//
// Frame order of one Step (written once, here, and tested):
//   0. systems' BeginFrame (input events become this frame's state)
//   1. main-loop queue (work posted from other threads)
//   2. pending OnFirstRun
//   3. physics steps, each: OnPhysicsStep, systems' Simulate (volume events)
//   4. OnFrame, then systems' AfterFrame
//   5. due delayed calls
//   6. due timed sequences
//   7. GUI (OnGui), when a GUI is attached
//   8. deferred destruction
//   9. requested scene load
//  10. after a load: pending OnFirstRun again (a scene is set up before it is
//      first drawn or takes input)
//
// Ownership: the world owns objects (and they their components). Calls that
// create, destroy, activate or enable are allowed while the world iterates;
// their lifecycle hooks run at once, destruction waits for step 8.
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimerQueue.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/WallClock.h"

namespace dog {

class SettingsStore;
class SceneLibrary;
struct StagedScene;
class ImmediateGui;

// A platform service with its own per-step work (physics, navigation, audio...).
// Created on first use by World::System<S>(), owned by the world.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}                   // first thing in a step (input edges)
    virtual void Simulate(float /*fixedStep*/) {}  // inside each physics step
    virtual void AfterFrame(float /*dt*/) {}       // after every OnFrame
    virtual void OnSceneLoaded() {}                // after a scene's objects are created
};

// Progress of LoadSceneAsync: 0..1 while staging on the worker, 1 when swapped in.
struct AsyncLoad {
    std::atomic<float> progress{0.0f};
    std::atomic<bool> done{false};  // the new scene is in the world
    std::atomic<bool> failed{false};
    std::string scene;
};

class World {
  public:
    World(const TypeRegistry& registry, Console& console);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    Console& console() { return console_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    WallClock& clock() { return clock_; }
    // The settings store; set by the application before the first scene.
    SettingsStore& store();
    void SetStore(SettingsStore* store) { store_ = store; }
    bool headless() const { return headless_; }
    void SetHeadless(bool h) { headless_ = h; }

    template <class S>
    S& System();
    template <class S>
    S* FindSystem() const;

    // ---- Objects ----
    // A new live root (or child) object in the current scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    void Destroy(SceneObject* obj);  // at the end of the step; again = nothing
    void Destroy(Component* c);
    void Destroy(SceneObject* obj, double delaySeconds);
    // Survives scene loads (only roots; a child's root is marked).
    void MarkPersistent(SceneObject& obj);
    // Copies a live object or template tree: every registered field, with
    // references inside the copy remapped to the copy.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);

    // Lookups over objects in the world; active-only unless told otherwise.
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindByPath(std::string_view path,
                            bool includeInactive = true) const;  // "Root/A/B"
    SceneObject* FindWithTag(std::string_view tag) const;
    // Changes whenever an object in the world gains or loses a component or a
    // child (made, destroyed, reparented): lookups through the hierarchy that a
    // component repeats every frame keep their answer until it changes.
    std::uint64_t structureVersion() const { return structureVersion_; }
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const;
    std::vector<Component*> FindComponents(const TypeInfo& type, bool includeInactive) const;
    std::vector<SceneObject*> Roots() const;

    // ---- Messages: run the named operation on every component that has it ----
    // False when no component had it (logged when requireReceiver).
    bool SendMessage(SceneObject& obj, std::string_view op, const Value& arg = {},
                     bool requireReceiver = false);
    // Runs a registered operation on one component; false with a console line on failure.
    bool CallOp(Component& c, std::string_view op, const Value& arg = {});

    // ---- Scenes (loaded by name from the scene library) ----
    void SetScenes(SceneLibrary* scenes) { scenes_ = scenes; }
    SceneLibrary* scenes() const { return scenes_; }
    // Takes effect at the end of the current step; false (and a console error)
    // when no such scene exists. A scene that fails to load leaves the old one.
    bool LoadScene(std::string_view name);
    // Stages on a worker thread; swaps in on the main loop.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    long sceneLoads() const { return sceneLoads_; }
    // Scenes whose files failed to load, with the error, oldest first. Scene files do not
    // change while the game runs, so each is reported once and later requests for it are
    // dropped (a screen asking every frame would otherwise log every frame). An unknown name
    // is refused at the call instead, also with one line per name.
    const std::vector<std::pair<std::string, std::string>>& failedLoads() const {
        return failedLoads_;
    }
    // Loads at once (outside a step): for start-up and tests.
    bool LoadSceneNow(std::string_view name);
    // Replaces the scene with an already staged one, at once (outside a step).
    void LoadStaged(std::unique_ptr<StagedScene> staged, std::string name);

    // ---- Frame loop ----
    void Step(double realSeconds);
    // Work from other threads; runs at the start of the next step.
    void Post(std::function<void()> work);
    void SetGui(ImmediateGui* gui) { gui_ = gui; }
    void SetAppPaused(bool paused);
    bool inStep() const { return inStep_; }

    // ---- Used by Component and SceneObject ----
    SequenceHandle StartSequence(Component& owner, Sequence s);
    void StopSequence(SequenceHandle h);
    void StopSequences(Component& owner);
    bool SequenceRunning(SequenceHandle h) const;
    void Invoke(Component& owner, std::string_view op, double delay, double interval);
    // A delayed call of a plain function instead of a registered operation
    // (Component::Invoke(&T::Op, s)); `key` names it for CancelInvoke/IsInvoking.
    void Invoke(Component& owner, std::string key, std::function<void(Component&)> fn,
                double delay);
    void CancelInvoke(Component& owner, std::string_view op);  // empty op = all
    bool IsInvoking(const Component& owner, std::string_view op) const;
    void SetComponentEnabled(Component& c, bool on);
    void SetObjectActive(SceneObject& o, bool on);
    Component& AddComponent(SceneObject& o, const TypeInfo& type);
    void Reparent(SceneObject& o, SceneObject* parent);
    // Runs a hook, catching anything it throws (logged with component and object).
    template <class F>
    void Guard(Component& c, const char* hook, F&& f);

  private:
    struct SequenceRecord;
    struct DelayedCall;
    enum List { kFrameList, kPhysicsList, kGuiList };

    void Attach(std::vector<std::unique_ptr<SceneObject>> all, bool sceneLoad);
    void RefreshActive(SceneObject& root);
    void RefreshActive(const std::vector<SceneObject*>& roots);
    void UpdateLive(Component& c);
    void CreateComponent(Component& c);
    void ListAdd(List l, Component& c);
    void ListRemove(List l, Component& c);
    void CompactLists();
    void RunFirstRuns();
    void RunDelayedCalls();
    void RunSequences();
    bool Resume(SequenceRecord* rec);
    SequenceRecord* FindSequence(std::uint64_t id) const;
    void FinishSequence(SequenceRecord& rec);
    void ReapSequences();
    void QueueDelayed(Component& owner, std::string key, double delay, double interval,
                      std::function<void(Component&)> fn);
    void EraseDelayed(std::uint64_t order);
    void FlushDestroyed();
    void DestroyNow(SceneObject& o);
    void SwapScene(std::unique_ptr<StagedScene> staged, const std::string& name);
    void UnloadCurrentScene();
    void RemoveFromWorld(SceneObject& o);
    void EndRemovals();

    const TypeRegistry& registry_;
    Console& console_;
    SettingsStore* store_ = nullptr;
    SceneLibrary* scenes_ = nullptr;
    ImmediateGui* gui_ = nullptr;
    Time time_;
    Random random_;
    WallClock clock_;
    bool headless_ = false;
    bool inStep_ = false;

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint64_t structureVersion_ = 1;
    // Live components with a per-frame hook, compact for the frame loop; holes
    // (null) are left while iterating and closed after.
    std::vector<Component*> lists_[3];
    bool listsDirty_ = false;
    bool poseReaders_ = false;  // a frame hook has read a world pose (learnt, sticky)
    int iterating_ = 0;
    std::vector<Ref<Component>> firstRuns_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::pair<double, Ref<SceneObject>>> timedDestroys_;
    int removing_ = 0;                   // removals in progress; objects_ is swept when it ends
    std::vector<SceneObject*> removed_;  // out of the world, owned until the sweep

    // Sequences by id (ids grow in start order, which is also the order due
    // sequences resume in); those waiting a frame or a condition are looked at
    // every frame, those waiting seconds only when their time comes.
    using OwnerIndex = std::unordered_map<const Component*, std::vector<std::uint64_t>>;
    std::unordered_map<std::uint64_t, std::unique_ptr<SequenceRecord>> sequences_;
    OwnerIndex sequencesByOwner_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> frameWaiters_;  // id, stamp
    TimerQueue gameWaits_, realWaits_;
    std::vector<std::uint64_t> finishedSequences_;  // freed after the sequence pass
    std::uint64_t nextSequenceId_ = 1;
    std::unordered_map<std::uint64_t, DelayedCall> delayed_;  // by order
    OwnerIndex delayedByOwner_;
    TimerQueue delayedQueue_;
    std::uint64_t delayedOrder_ = 0;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;

    // Systems in creation order (the order their per-step work runs in), and
    // the same systems by their type's slot, so the many lookups a frame makes
    // (every `System<TouchControls>()`) are one index instead of a walk that
    // compares type names.
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::vector<WorldSystem*> systemSlots_;
    static std::size_t NextSystemSlot();
    template <class S>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }

    std::string sceneName_;
    long sceneLoads_ = 0;
    std::optional<std::string> pendingScene_;
    std::vector<std::pair<std::string, std::string>> failedLoads_;
    std::vector<std::string> unknownScenes_;  // asked for by name, reported once each
    bool LoadFailedBefore(std::string_view name) const;
    void LoadFailed(std::string_view name, const std::string& error);
    void UnknownScene(std::string_view name, const char* call);
    struct AsyncJob;
    std::vector<std::shared_ptr<AsyncJob>> asyncJobs_;
};

// ---- templates ----

template <class S>
S& World::System() {
    if (S* s = FindSystem<S>()) return *s;
    auto owned = std::make_unique<S>(*this);
    S* raw = owned.get();
    systems_.emplace_back(typeid(S), std::move(owned));
    const std::size_t slot = SystemSlot<S>();
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = raw;
    return *raw;
}

template <class S>
S* World::FindSystem() const {
    const std::size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
}

template <class T>
T* World::FindComponent(bool includeInactive) const {
    for (auto& o : objects_) {
        if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindComponents(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (auto* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class F>
void World::Guard(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        console_.Errorf("{} on '{}' ({}) threw: {}", hook, c.object().Path(), c.type().name,
                        e.what());
    } catch (...) {
        console_.Errorf("{} on '{}' ({}) threw an unknown exception", hook, c.object().Path(),
                        c.type().name);
    }
}

template <class T>
T& SceneObject::AddComponent() {
    return static_cast<T&>(AddComponent(world_->registry().Get<T>()));
}

}  // namespace dog
