// The loading screen's bar: sampled from the load's progress once a second.
#include <gtest/gtest.h>

#include "front_end/FrontEnd.h"
#include "front_end/Loading.h"
#include "platform/engine/Media.h"
#include "platform/engine/Ui.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

// No scene library: the loader's own load of `sceneName` fails at once, which
// leaves the component free for a load the test drives by hand.
constexpr const char* kScene = R"({"objects": [
    {"id": "Canvas", "components": [{"type": "Canvas"},
        {"type": "Loading", "sceneName": "Nowhere", "fillerBar": {"ref": "Bar", "component": "Image"}}],
     "children": [{"id": "Bar", "components": [{"type": "Image", "fillAmount": 0}]}]}]})";

class LoadingBar : public ::testing::Test, protected test::TestWorld {
  protected:
    LoadingBar() : test::TestWorld() {
        Load(kScene);
        Step();
    }
    float bar() { return Get<Image>("Canvas/Bar").fillAmount(); }
};

TEST_F(LoadingBar, AFailedLoadIsReportedAndTheBarStays) {
    EXPECT_EQ(console.Count("Loading: scene 'Nowhere' could not be loaded"), 1);
    StepSeconds(3);
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_EQ(console.Count("could not be loaded"), 1);
}

TEST_F(LoadingBar, MovesAtMostOnceASecondAndShowsTheSampledProgress) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene = "MainScene";
    Get<Loading>("Canvas").StartSequence(Get<Loading>("Canvas").Track(load));

    // Progress creeps up every frame; the bar must only jump at its samples.
    std::vector<std::pair<double, float>> changes;  // game time, new fill
    float last = bar();
    for (int frame = 1; frame <= 4 * 60; ++frame) {
        load->progress = frame / 300.0f;
        Step();
        if (bar() != last) {
            last = bar();
            changes.emplace_back(world.time().time(), last);
            EXPECT_FLOAT_EQ(last, load->progress) << "the bar shows the progress at the sample";
        }
    }
    ASSERT_GE(changes.size(), 3u);
    ASSERT_LE(changes.size(), 4u);
    EXPECT_GE(changes[0].first, 1.0 - 1e-6);
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i].first - changes[i - 1].first, 1.0 - 1e-6) << "sample " << i;

    // Once the load is in, sampling stops (a wait already begun still ends in its sample).
    load->done = true;
    load->progress = 1.0f;
    StepSeconds(1.1);
    load->progress = 0.25f;
    StepSeconds(3);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
}

TEST_F(LoadingBar, TimeScaleZeroHoldsTheSamples) {
    auto load = std::make_shared<AsyncLoad>();
    load->progress = 0.5f;
    Get<Loading>("Canvas").StartSequence(Get<Loading>("Canvas").Track(load));
    world.time().SetTimeScale(0);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    world.time().SetTimeScale(1);
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(bar(), 0.5f);
}

}  // namespace
}  // namespace dog
