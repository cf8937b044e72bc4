// The cursor components set the lock and visibility the window applies.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Input.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"
#include "world/UnlockCursor.h"

namespace dog {
namespace {

using namespace dog::test;

// Puts the components under test on a single object named Scene. Load also runs one frame, so what
// a component does when it first runs has already happened when a test checks the input state. A
// second Load in the same test replaces the scene but keeps the same world and Input.
class Cursor : public ::testing::Test {
  protected:
    TestWorld tw;
    Input& in() { return tw.world.System<Input>(); }
    void Load(json components) {
        tw.Load(json{{"objects", json::array({Obj("Scene", {}, std::move(components))})}}.dump());
        tw.Step();
    }
};

TEST_F(Cursor, LockHidesAndHoldsItUnlockShowsAndFreesIt) {
    Load(json::array({{{"type", "LockMouseC"}}}));
    EXPECT_TRUE(in().cursorLocked());
    EXPECT_FALSE(in().cursorVisible());

    Load(json::array({{{"type", "UnlockCursor"}}}));
    EXPECT_FALSE(in().cursorLocked());
    EXPECT_TRUE(in().cursorVisible());

    // Sets the opposite state by hand: if UnlockCursor acted on every frame, the three steps below
    // would undo it.
    in().SetCursorLocked(true);
    in().SetCursorVisible(false);
    tw.Step(3);
    EXPECT_TRUE(in().cursorLocked()) << "only once, when it first runs";
    // The direct call takes effect at once, with no step in between.
    tw.Get<UnlockCursor>("Scene").ShowCursor();
    EXPECT_FALSE(in().cursorLocked());
    EXPECT_TRUE(in().cursorVisible());
}

TEST_F(Cursor, AlwaysShowReleasesALockEveryFrame) {
    Load(json::array({{{"type", "AlwayShowMouse"}}}));
    in().SetCursorLocked(true);
    in().SetCursorVisible(false);
    tw.Step();
    EXPECT_FALSE(in().cursorLocked());
    EXPECT_TRUE(in().cursorVisible());
    // Only the visibility changes here and the lock stays off, which shows that the component
    // reacts to a lock and not to a hidden cursor.
    in().SetCursorVisible(false);  // hidden but free: left as it is
    tw.Step();
    EXPECT_FALSE(in().cursorVisible());
}

}  // namespace
}  // namespace dog
