// Lifecycle, frame order, destruction, messages and scene loads of the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/engine/EngineTestTypes.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

// Records which phase of a step it ran in.
std::vector<std::string>& Phases() {
    // One list serves the whole process, so entries outlive a test; the WorldTest constructor
    // clears it before each one.
    static std::vector<std::string> p;
    return p;
}

// One object produces the whole phase trace by itself: OnFirstRun queues the delayed call and
// starts the sequence, and the sequence later destroys the object, which brings on OnDestroy.
class PhaseProbe : public Component {
  public:
    void OnFirstRun() override {
        Phases().push_back("first-run");
        // Even with a zero delay the call does not run inside OnFirstRun: the expected trace has
        // "delayed" after the first "frame". The name resolves through the Op registered in
        // Describe.
        Invoke("Delayed", 0.0);
        StartSequence(Run());
    }
    void OnPhysicsStep() override { Phases().push_back("physics"); }
    void OnFrame() override { Phases().push_back("frame"); }
    void OnDestroy() override { Phases().push_back("destroy"); }
    void Delayed() { Phases().push_back("delayed"); }
    Sequence Run() {
        co_await NextFrame();
        Phases().push_back("sequence");
        // Destruction is deferred, so the sequence can still finish normally after asking for its
        // own object to go; "destroy" is logged after "sequence".
        world().Destroy(&object());
    }
    static void Describe(TypeBuilder<PhaseProbe>& t) { t.Op("Delayed", &PhaseProbe::Delayed); }
};

// Waits and logs, for time-scale and deactivation cases.
class Waiter : public Component {
  public:
    // Shared by all the sequences below. Inner adds 10 and the others add 1, so the total tells
    // which of them got past their wait.
    int reached = 0;
    int delayedRuns = 0;
    // Begin, BeginReal and BeginNested each overwrite this, so it refers only to the sequence
    // started last.
    SequenceHandle handle;
    void Begin(float seconds) { handle = StartSequence(Wait(seconds)); }
    void BeginReal(float seconds) { handle = StartSequence(WaitReal(seconds)); }
    void BeginNested() { handle = StartSequence(Outer()); }
    void Later() { delayedRuns++; }
    int internalRuns = 0;
    void Internal() { internalRuns++; }  // not a registered operation
    Sequence Wait(float seconds) {
        co_await WaitSeconds(seconds);
        reached++;
    }
    Sequence WaitReal(float seconds) {
        co_await WaitRealSeconds(seconds);
        reached++;
    }
    Sequence Inner() {
        co_await WaitSeconds(0.5);
        reached += 10;
    }
    Sequence Outer() {
        // Awaiting another sequence suspends this one until Inner has run to its end, so reached
        // goes from 0 to 10 and then to 11.
        co_await Inner();
        reached++;
    }
    static void Describe(TypeBuilder<Waiter>& t) {
        // Internal is left out on purpose for the typed Invoke test, which needs a member that
        // cannot be found by name.
        t.Op("Later", &Waiter::Later).Op("Begin", &Waiter::Begin);
    }
};

// The singleton pattern the persistent managers use.
class Keeper : public Component {
  public:
    // Static, so it is shared by every world in the process and outlasts a scene swap. The fixture
    // resets it so that no test starts with a pointer from an earlier one.
    static inline Keeper* instance = nullptr;
    int id = 0;
    void OnCreate() override {
        // A later copy must leave before it touches instance or marks itself persistent. With
        // keeper 1 alive, keeper 2 from the second scene takes this branch and only its own object
        // is destroyed.
        if (instance && instance != this) {
            world().Destroy(&object());
            return;
        }
        instance = this;
        world().MarkPersistent(object());
    }
    void OnDestroy() override {
        // The check matters for the discarded copy: its OnDestroy runs too, and without the
        // comparison it would clear the pointer to the surviving keeper.
        if (instance == this) instance = nullptr;
    }
    static void Describe(TypeBuilder<Keeper>& t) { t.Field("id", &Keeper::id); }
};

// Asks for a scene load, then writes a key in the same step.
class Leaver : public Component {
  public:
    std::string next;
    void Go() {
        world().LoadScene(next);
        // The order is the point of this type: the write comes after the request, and the next
        // scene can see it only if the load is put off until later.
        world().store().SetInt("WrittenAfterRequest", 7);
    }
    static void Describe(TypeBuilder<Leaver>& t) {
        t.Field("next", &Leaver::next).Op("Go", &Leaver::Go);
    }
};

class Reader : public Component {
  public:
    // Starts at a value the store does not give in these tests: 0 means the key was absent and 7
    // that it was written, so -1 would show that OnCreate never ran.
    int seen = -1;
    void OnCreate() override { seen = world().store().GetInt("WrittenAfterRequest"); }
    static void Describe(TypeBuilder<Reader>& t) { t.Field("seen", &Reader::seen); }
};

// Scene JSON names component types by these strings, so a type used in a scene below has to be
// registered here first.
void RegisterAllTestTypes(TypeRegistry& r) {
    RegisterEngineTestTypes(r);
    r.Register<PhaseProbe>("PhaseProbe");
    r.Register<Waiter>("Waiter");
    r.Register<Keeper>("Keeper");
    r.Register<Leaver>("Leaver");
    r.Register<Reader>("Reader");
}

class WorldTest : public ::testing::Test {
  protected:
    // The hook log, the phase list and Keeper::instance are all process-wide, so they are reset
    // here. The member tw is constructed before this body runs, so anything logged while building
    // it is dropped as well.
    WorldTest() : tw(RegisterAllTestTypes) {
        HookLog().clear();
        Phases().clear();
        Keeper::instance = nullptr;
    }
    TestWorld tw;
};

TEST_F(WorldTest, LoadRunsEveryCreateBeforeAnyEnableThenFirstRunBeforeFrame) {
    tw.Load(R"({"objects": [
        {"id": "A", "components": [{"type": "Probe", "label": "a"}]},
        {"id": "B", "components": [{"type": "Probe", "label": "b"}],
         "children": [{"id": "C", "components": [{"type": "Probe", "label": "c"}]}]}]})");
    // Creation walks the whole tree, parents before children, and only then does enabling begin.
    // No FirstRun shows up yet, because that hook waits for a step.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"a:Create", "b:Create", "c:Create", "a:Enable",
                                                   "b:Enable", "c:Enable"}));
    HookLog().clear();
    tw.Step();
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"a:FirstRun", "b:FirstRun", "c:FirstRun",
                                                   "a:Frame", "b:Frame", "c:Frame"}));
}

TEST_F(WorldTest, InactiveObjectIsCreatedAtItsFirstActivation) {
    tw.Load(R"({"objects": [{"id": "P", "active": false, "children": [
        {"id": "K", "components": [{"type": "Probe", "label": "k"}]}]}]})");
    tw.Step(3);
    EXPECT_TRUE(HookLog().empty());
    tw.Obj("P").SetActive(true);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"k:Create", "k:Enable"}));
    tw.Obj("P").SetActive(false);
    // Switching off and on again repeats Disable and Enable but not Create. FirstRun is still
    // outstanding, and the step below runs it once despite the two activations.
    tw.Obj("P").SetActive(true);
    tw.Step();
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"k:Create", "k:Enable", "k:Disable", "k:Enable",
                                                   "k:FirstRun", "k:Frame"}));
}

TEST_F(WorldTest, DisabledComponentIsCreatedButNeitherEnabledNorRun) {
    tw.Load(
        R"({"objects": [{"id": "A", "components": [{"type": "Probe", "label": "a", "enabled": false}]}]})");
    tw.Step(2);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"a:Create"}));
    tw.Get<Probe>("A").SetEnabled(true);
    tw.Step();
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"a:Create", "a:Enable", "a:FirstRun", "a:Frame"}));
}

TEST_F(WorldTest, DestructionWaitsForTheEndOfTheStepAndTakesChildren) {
    tw.Load(R"({"objects": [{"id": "P", "components": [{"type": "Probe", "label": "p"}],
        "children": [{"id": "K", "components": [{"type": "Probe", "label": "k"}]}]}]})");
    tw.Step();
    // A Ref turns false once its target is destroyed, so it can be tested after the step, when a
    // plain pointer could no longer be used.
    Ref<Probe> parent = &tw.Get<Probe>("P");
    Ref<Probe> child = &tw.Get<Probe>("P/K");
    HookLog().clear();
    SceneObject* p = &tw.Obj("P");
    tw.world.Destroy(p);
    tw.world.Destroy(p);  // again: nothing more
    EXPECT_TRUE(parent);
    EXPECT_TRUE(HookLog().empty());
    tw.Step();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // Every Disable comes before the first Destroy, with the parent ahead of the child. There is
    // no Frame entry, so objects already marked for destruction do not run in the step that
    // removes them.
    EXPECT_EQ(HookLog(),
              (std::vector<std::string>{"p:Disable", "k:Disable", "p:Destroy", "k:Destroy"}));
    EXPECT_EQ(tw.world.FindByPath("P"), nullptr);
}

TEST_F(WorldTest, StepRunsItsPhasesInOrder) {
    auto& o = tw.world.CreateObject("Phases");
    o.AddComponent<PhaseProbe>();
    // 1/50 s frames: one physics step each.
    tw.world.Step(0.02);
    tw.world.Step(0.02);
    tw.world.Step(0.02);
    // The first step gives "first-run" to "delayed" and the second gives "physics" to "destroy".
    // The third adds nothing, since the object is gone by then.
    EXPECT_EQ(Phases(), (std::vector<std::string>{"first-run", "physics", "frame", "delayed",
                                                  "physics", "frame", "sequence", "destroy"}));
}

TEST_F(WorldTest, TimeScaleZeroHoldsGameTimeButNotRealTime) {
    auto& o = tw.world.CreateObject("W");
    auto& w = o.AddComponent<Waiter>();
    auto& p = o.AddComponent<Probe>();
    tw.Step();
    w.Begin(1.0f);
    w.Invoke("Later", 1.0);
    // Set after both one-second waits have been started, so they are already pending when game
    // time stops.
    tw.world.time().SetTimeScale(0);
    int stepsBefore = p.physicsSteps;
    tw.StepSeconds(3);
    EXPECT_EQ(w.reached, 0);
    EXPECT_EQ(w.delayedRuns, 0);
    EXPECT_EQ(p.physicsSteps, stepsBefore);
    // Started while game time is still held. Its 0.5 s run out within the 0.6 s stepped next,
    // while the game-time wait stays pending.
    w.BeginReal(0.5f);
    tw.StepSeconds(0.6);
    EXPECT_EQ(w.reached, 1);  // the real-time wait
    tw.world.time().SetTimeScale(1);
    // The held time counted for nothing, so the full second is still to be waited; the extra 0.05
    // s is a margin of a few frames.
    tw.StepSeconds(1.05);
    EXPECT_EQ(w.reached, 2);
    EXPECT_EQ(w.delayedRuns, 1);
    EXPECT_GT(p.physicsSteps, stepsBefore);
}

TEST_F(WorldTest, GameSecondWaitEndsOnTheFrameItsTimeIsReached) {
    auto& w = tw.world.CreateObject("W").AddComponent<Waiter>();
    tw.Step();
    w.Begin(0.5f);
    // At 1/60 s a frame, 29 frames make about 0.483 s, just short of the wait, and the 30th
    // reaches 0.5 s. Ending a frame early or late would fail one of the two checks.
    tw.Step(29);
    EXPECT_EQ(w.reached, 0);
    tw.Step();
    EXPECT_EQ(w.reached, 1);
}

TEST_F(WorldTest, SequenceEndsWhenItsObjectIsDeactivatedButDelayedCallSurvives) {
    auto& o = tw.world.CreateObject("W");
    auto& w = o.AddComponent<Waiter>();
    tw.Step();
    w.Begin(0.5f);
    w.Invoke("Later", 0.5);
    o.SetActive(false);
    EXPECT_FALSE(tw.world.SequenceRunning(w.handle));
    tw.StepSeconds(1);
    // Reactivation must not revive the ended sequence. The second that follows would be long
    // enough for its 0.5 s wait, yet reached stays 0.
    o.SetActive(true);
    tw.StepSeconds(1);
    EXPECT_EQ(w.reached, 0);
    EXPECT_EQ(w.delayedRuns, 1);
}

TEST_F(WorldTest, DelayedCallIsCancelledWhenItsComponentIsDestroyed) {
    auto& o = tw.world.CreateObject("W");
    o.AddComponent<Waiter>().Invoke("Later", 0.5);
    tw.Step();
    tw.world.Destroy(&o);
    // Steps well past the moment the call was due, so a call still pending for the destroyed
    // component would have its chance to run.
    tw.StepSeconds(1);
    EXPECT_EQ(tw.console.Count("threw"), 0);
}

TEST_F(WorldTest, TypedDelayedCallRunsAnUnregisteredMemberLikeANamedOne) {
    auto& o = tw.world.CreateObject("W");
    auto& w = o.AddComponent<Waiter>();
    tw.Step();
    w.Invoke(&Waiter::Internal, 0.5);
    w.Invoke(&Waiter::Later, 0.5);
    EXPECT_TRUE(w.IsInvoking(&Waiter::Internal));
    o.SetActive(false);  // not cancelled by deactivation
    tw.StepSeconds(0.6);
    EXPECT_EQ(w.internalRuns, 1);
    EXPECT_EQ(w.delayedRuns, 1);
    EXPECT_FALSE(w.IsInvoking(&Waiter::Internal));

    // The object is still inactive from above, so this also shows that typed calls can be queued
    // and run in that state.
    w.Invoke(&Waiter::Internal, 0.5);
    w.Invoke(&Waiter::Later, 0.5);
    // Both calls fall due together, so cancelling by time or by component would lose the other
    // too. Internal stays at 1 while Later goes from 1 to 2.
    w.CancelInvoke(&Waiter::Internal);  // only that one
    tw.StepSeconds(0.6);
    EXPECT_EQ(w.internalRuns, 1);
    EXPECT_EQ(w.delayedRuns, 2);

    w.Invoke(&Waiter::Internal, 0.5);
    tw.world.Destroy(&o);
    tw.StepSeconds(1);
    EXPECT_EQ(tw.console.Count("threw"), 0);
}

TEST_F(WorldTest, StoppedHandleAndNestedSequences) {
    auto& w = tw.world.CreateObject("W").AddComponent<Waiter>();
    tw.Step();
    w.BeginNested();
    tw.StepSeconds(0.6);
    EXPECT_EQ(w.reached, 11);  // inner, then outer in the same frame
    w.Begin(0.5f);
    // Stopped before its 0.5 s are over. Had it gone on, the second stepped next would have raised
    // reached from 11 to 12.
    w.StopSequence(w.handle);
    tw.StepSeconds(1);
    EXPECT_EQ(w.reached, 11);
}

TEST_F(WorldTest, ExceptionsInHooksAndOperationsAreLoggedAndPlayGoesOn) {
    auto& o = tw.world.CreateObject("Thrower");
    auto& p = o.AddComponent<Probe>();
    // The exception does not reach the caller: CallOp returns false and the text goes to the
    // console.
    EXPECT_FALSE(tw.world.CallOp(p, "Throw"));
    EXPECT_EQ(tw.console.Count("boom"), 1);
    tw.Step();
    EXPECT_EQ(p.frames, 1);
}

TEST_F(WorldTest, MessagesReachEveryComponentWithTheOperation) {
    auto& o = tw.world.CreateObject("M");
    auto& a = o.AddComponent<Probe>();
    auto& b = o.AddComponent<Probe>();
    o.AddComponent<Waiter>();
    // Both probes take the argument, 3 + 3 = 6, and the Waiter, which has no such operation, is
    // passed over. One receiver alone would give only 3.
    EXPECT_TRUE(tw.world.SendMessage(o, "Add", 3));
    EXPECT_EQ(a.lastArg + b.lastArg, 6);
    EXPECT_FALSE(tw.world.SendMessage(o, "Nobody", {}, true));
    EXPECT_EQ(tw.console.Count("SendMessage Nobody"), 1);
    o.SetActive(false);
    EXPECT_FALSE(tw.world.SendMessage(o, "Ping"));
}

TEST_F(WorldTest, PostedWorkRunsOnTheNextStep) {
    int ran = 0;
    std::thread t([&] { tw.world.Post([&] { ran++; }); });
    // Joining first guarantees that the work has been posted before ran is read, so the 0 below
    // proves that Post only queues it. The increment then happens during Step.
    t.join();
    EXPECT_EQ(ran, 0);
    tw.Step();
    EXPECT_EQ(ran, 1);
}

// Scenes on disk, for loads by name.
class SceneLoadTest : public WorldTest {
  protected:
    SceneLoadTest() {
        dir = std::filesystem::temp_directory_path() /
              ("dogsim-scenes-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Write("First", R"({"objects": [
            {"id": "keeper", "components": [{"type": "Keeper", "id": 1}]},
            {"id": "door", "components": [{"type": "Leaver", "next": "Second"}]}]})");
        Write("Second", R"({"objects": [
            {"id": "keeper", "components": [{"type": "Keeper", "id": 2}]},
            {"id": "reader", "components": [{"type": "Reader"}]}]})");
        // Valid JSON, but the component type is not registered, so the load is accepted by name
        // and fails only when the scene is built.
        Write("Broken", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
        library = std::make_unique<SceneLibrary>(dir);
        tw.world.SetScenes(library.get());
    }
    ~SceneLoadTest() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(dir / (name + ".scene.json")) << text;
    }
    std::filesystem::path dir;
    std::unique_ptr<SceneLibrary> library;
};

TEST_F(SceneLoadTest, LoadTakesEffectAtTheEndOfTheStepAndSeesLaterWrites) {
    ASSERT_TRUE(tw.world.LoadSceneNow("First"));
    tw.Step();
    tw.world.CallOp(tw.Get<Leaver>("door"), "Go");
    EXPECT_EQ(tw.world.sceneName(), "First");  // not yet: outside a step it waits for the next
    tw.Step();
    EXPECT_EQ(tw.world.sceneName(), "Second");
    EXPECT_EQ(tw.Get<Reader>("reader").seen, 7);
    EXPECT_EQ(tw.world.FindByPath("door"), nullptr);
}

TEST_F(SceneLoadTest, PersistentSingletonSurvivesAndTheLaterCopyDestroysItself) {
    ASSERT_TRUE(tw.world.LoadSceneNow("First"));
    Keeper* first = Keeper::instance;
    tw.world.LoadScene("Second");
    tw.Step();
    EXPECT_EQ(Keeper::instance, first);
    EXPECT_EQ(Keeper::instance->id, 1);
    // The second scene's keeper is created and then destroys itself; by the end of the same step
    // only the persistent one is left.
    EXPECT_EQ(tw.world.FindComponents<Keeper>().size(), 1u);
}

TEST_F(SceneLoadTest, FailedLoadKeepsThePreviousSceneAndUnknownNamesAreRefused) {
    ASSERT_TRUE(tw.world.LoadSceneNow("First"));
    tw.world.LoadScene("Broken");
    tw.Step();
    EXPECT_EQ(tw.world.sceneName(), "First");
    EXPECT_EQ(tw.console.Count("unknown component type 'Nope'"), 1);
    // Refused although a scene called First exists: a name must not lead out of the scene
    // directory by a relative path.
    EXPECT_FALSE(tw.world.LoadScene("../First"));
    EXPECT_FALSE(tw.world.LoadScene("Missing"));
}

TEST_F(SceneLoadTest, AsyncLoadStagesOnAWorkerAndSwapsAtTheEndOfTheNextStep) {
    ASSERT_TRUE(tw.world.LoadSceneNow("First"));
    auto load = tw.world.LoadSceneAsync("Second");
    EXPECT_EQ(tw.world.sceneName(), "First");
    EXPECT_FALSE(load->done);
    tw.Step();  // headless: the step waits for the worker, so this is the same every run
    ASSERT_TRUE(load->done);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(tw.world.sceneName(), "Second");
    // Go was never called here, so the key is absent and reads as 0. A value of -1 would mean the
    // new scene's OnCreate had not run.
    EXPECT_EQ(tw.Get<Reader>("reader").seen, 0);
}

TEST_F(SceneLoadTest, AsyncLoadOfABrokenSceneFailsAndKeepsTheOldOne) {
    ASSERT_TRUE(tw.world.LoadSceneNow("First"));
    auto load = tw.world.LoadSceneAsync("Broken");
    tw.Step();
    EXPECT_TRUE(load->failed);
    EXPECT_EQ(tw.world.sceneName(), "First");
}

}  // namespace
}  // namespace dog::test
