// Waits and delayed calls kept by wake time: what is due runs, in the order
// the game relies on, and nothing stopped, cancelled or re-armed wakes twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace dog::test {
namespace {

// One log for the whole process, so entries outlive a test unless the fixture clears them.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Napper : public Component {
  public:
    std::string tag;
    Sequence Nap(double seconds) {
        co_await WaitSeconds(seconds);
        Log().push_back(tag);
    }
    Sequence RealNap(double seconds) {
        co_await WaitRealSeconds(seconds);
        Log().push_back(tag + ":real");
    }
    Sequence Twice(double first, double second) {
        co_await WaitSeconds(first);
        Log().push_back(tag + ":1");
        co_await WaitSeconds(second);
        Log().push_back(tag + ":2");
    }
    void Ring() { Log().push_back(tag + ":ring"); }
    // Invoke and CancelInvoke take the operation as a string, so Ring has to be registered under
    // that name.
    static void Describe(TypeBuilder<Napper>& t) { t.Op("Ring", &Napper::Ring); }
};

class TimerQueueTest : public ::testing::Test {
  protected:
    TimerQueueTest() { Log().clear(); }
    Napper& Make(const std::string& tag) {
        auto& n = tw.world.CreateObject(tag).AddComponent<Napper>();
        n.tag = tag;
        return n;
    }
    // Built before the constructor body runs, with Napper registered by the time Make adds one.
    TestWorld tw{[](TypeRegistry& r) { r.Register<Napper>("Napper"); }};
};

using Strings = std::vector<std::string>;

// Calls come first, by due time: b and c at 0.1, then a at 0.5. Sequences follow in the order they
// were started, a, b, c, although their waits end at 0.5, 0.1 and 0.3.
TEST_F(TimerQueueTest, SequencesDueInOneFrameResumeInStartOrderCallsInDueOrder) {
    Napper& a = Make("a");
    Napper& b = Make("b");
    Napper& c = Make("c");
    tw.Step();
    a.StartSequence(a.Nap(0.5));
    b.StartSequence(b.Nap(0.1));
    c.StartSequence(c.RealNap(0.3));
    a.Invoke("Ring", 0.5);
    b.Invoke("Ring", 0.1);
    c.Invoke("Ring", 0.1);  // same time as b's: asked for later, runs later
    tw.world.Step(1.0);     // one long frame: everything is due at once
    EXPECT_EQ(Log(), (Strings{"b:ring", "c:ring", "a:ring", "a", "b", "c:real"}));
}

TEST_F(TimerQueueTest, StoppedAndDeactivatedWaitsNeverWakeAndLaterOnesStillDo) {
    std::vector<Napper*> crowd;
    for (int i = 0; i < 300; ++i) crowd.push_back(&Make("n" + std::to_string(i)));
    tw.Step();
    std::vector<SequenceHandle> handles;
    for (Napper* n : crowd) handles.push_back(n->StartSequence(n->Nap(1.0)));
    // Index 7 is left alone, odd ones are stopped through their handle and even ones lose their
    // active object, so 299 of the 300 waits must stay silent. The survivor shows that removing so
    // many entries does not lose a live one.
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (i == 7) continue;
        if (i % 2)
            crowd[i]->StopSequence(handles[i]);
        else
            crowd[i]->object().SetActive(false);
    }
    Napper& late = Make("late");
    late.StartSequence(late.Nap(2.0));
    tw.StepSeconds(1.05);
    EXPECT_EQ(Log(), (Strings{"n7"}));
    tw.StepSeconds(1.0);
    EXPECT_EQ(Log(), (Strings{"n7", "late"}));
}

TEST_F(TimerQueueTest, ASequenceReArmedByItsNextWaitWakesOnlyForThatOne) {
    Napper& n = Make("n");
    tw.Step();
    n.StartSequence(n.Twice(0.5, 1.0));
    // The waits end near 0.5 and 1.5. The checks fall at about 0.55, 1.45 and 1.6, so a wake left
    // over from the first wait, or a second wait counted from the start, would show up early.
    tw.StepSeconds(0.55);
    EXPECT_EQ(Log(), (Strings{"n:1"}));
    tw.StepSeconds(0.9);
    EXPECT_EQ(Log(), (Strings{"n:1"}));
    tw.StepSeconds(0.15);
    EXPECT_EQ(Log(), (Strings{"n:1", "n:2"}));
}

TEST_F(TimerQueueTest, CancelledThenAskedAgainRunsOnceAtTheNewTime) {
    Napper& n = Make("n");
    tw.Step();
    n.Invoke("Ring", 0.5);
    n.CancelInvoke("Ring");
    n.Invoke("Ring", 1.0);
    EXPECT_TRUE(n.IsInvoking("Ring"));
    // 0.75 is past the cancelled time of 0.5 but short of the new one at 1.0; the next step
    // reaches 1.25.
    tw.StepSeconds(0.75);
    EXPECT_TRUE(Log().empty());
    tw.StepSeconds(0.5);
    EXPECT_EQ(Log(), (Strings{"n:ring"}));
    EXPECT_FALSE(n.IsInvoking("Ring"));
}

TEST_F(TimerQueueTest, RepeatingCallFiresAtMostOnceAFrameAndStopsWhenCancelled) {
    Napper& n = Make("n");
    tw.Step();
    // A period this short is due many times within a frame, yet five frames must give five calls:
    // missed periods are dropped, not caught up.
    n.InvokeRepeating("Ring", 0.0, 0.001);  // far shorter than a frame
    tw.Step(5);
    EXPECT_EQ(Log().size(), 5u);
    n.CancelInvoke();
    tw.Step(5);
    EXPECT_EQ(Log().size(), 5u);
}

TEST_F(TimerQueueTest, TimeScaleZeroHoldsGameWaitsAndCallsButNotRealOnes) {
    Napper& n = Make("n");
    tw.Step();
    n.StartSequence(n.Nap(0.2));
    n.StartSequence(n.RealNap(0.2));
    n.Invoke("Ring", 0.2);
    // The scale is set after the three waits are queued, so it has to act on waits already
    // pending. Once it is back at 1, 0.25 seconds cover the untouched 0.2, and the call again runs
    // ahead of the sequence although it was asked for later.
    tw.world.time().SetTimeScale(0);
    tw.StepSeconds(1);
    EXPECT_EQ(Log(), (Strings{"n:real"}));
    tw.world.time().SetTimeScale(1);
    tw.StepSeconds(0.25);
    EXPECT_EQ(Log(), (Strings{"n:real", "n:ring", "n"}));
}

}  // namespace
}  // namespace dog::test
