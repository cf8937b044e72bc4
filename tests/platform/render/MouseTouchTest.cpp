// The left mouse button as touch 0: one phase a frame, nothing lost between frames.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include "platform/render/MouseTouch.h"

namespace dog {
namespace {

// The phase of the one touch of the next frame, or -1 when nothing is reported.
int Phase(MouseTouch& m, glm::vec2* at = nullptr, glm::vec2* delta = nullptr) {
    auto t = m.Frame();
    if (!t) return -1;
    EXPECT_EQ(t->size(), 1u);
    EXPECT_EQ(t->front().fingerId, 0);
    if (at) *at = t->front().position;
    if (delta) *delta = t->front().deltaPosition;
    return static_cast<int>(t->front().phase);
}

constexpr int kBegan = int(TouchPhase::Began), kMoved = int(TouchPhase::Moved),
              kEnded = int(TouchPhase::Ended), kCanceled = int(TouchPhase::Canceled);

TEST(MouseTouch, PressDragRelease) {
    MouseTouch m;
    EXPECT_EQ(Phase(m), -1);
    m.Move({5, 5});  // hovering is no touch
    EXPECT_EQ(Phase(m), -1);
    m.Down({10, 20});
    glm::vec2 at, delta;
    EXPECT_EQ(Phase(m, &at), kBegan);
    EXPECT_EQ(at, glm::vec2(10, 20));
    EXPECT_EQ(Phase(m), -1) << "held still: Input carries it on as stationary";
    m.Move({12, 20});
    m.Move({15, 24});  // two moves in one frame sum up
    EXPECT_EQ(Phase(m, &at, &delta), kMoved);
    EXPECT_EQ(at, glm::vec2(15, 24));
    EXPECT_EQ(delta, glm::vec2(5, 4));
    m.Up({16, 24});
    EXPECT_EQ(Phase(m, &at, &delta), kEnded);
    EXPECT_EQ(delta, glm::vec2(1, 0));
    EXPECT_EQ(Phase(m), -1);
}

TEST(MouseTouch, AClickBetweenTwoFramesStillBeginsAndEnds) {
    MouseTouch m;
    m.Down({1, 1});
    m.Up({1, 1});
    EXPECT_EQ(Phase(m), kBegan);
    EXPECT_EQ(Phase(m), kEnded);
    EXPECT_EQ(Phase(m), -1);
}

TEST(MouseTouch, LosingFocusCancelsAReportedTouchOnly) {
    MouseTouch m;
    m.Down({3, 3});
    EXPECT_EQ(Phase(m), kBegan);
    m.Cancel();
    EXPECT_EQ(Phase(m), kCanceled);
    EXPECT_EQ(Phase(m), -1);

    m.Down({4, 4});  // never reported: it simply never happened
    m.Cancel();
    EXPECT_EQ(Phase(m), -1);
    m.Cancel();
    EXPECT_EQ(Phase(m), -1);
}

}  // namespace
}  // namespace dog
#endif
