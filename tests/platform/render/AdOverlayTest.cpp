// Where the window puts the ads and what a click on them does.
#if DOG_HAS_RENDER
#include <gtest/gtest.h>

#include "platform/ads/AdStage.h"
#include "platform/render/AdOverlay.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

constexpr glm::vec2 kScreen{1280, 720};  // 1.8 px per SDK unit

TEST(AdOverlay, AdsStandWhereTheirSdkPutThem) {
    struct Case {
        AdFormat format;
        AdRect rect;
        Rect want;
    } cases[] = {
        {AdFormat::MRec, {0, 70, 300, 250, AdAnchor::Offset}, {0, 126, 540, 450}},
        {AdFormat::Banner, {0, 0, 320, 50, AdAnchor::TopCenter}, {352, 0, 576, 90}},
        {AdFormat::MRec, {0, 0, 300, 250, AdAnchor::CenterLeft}, {0, 135, 540, 450}},
        {AdFormat::Rewarded, {}, {0, 0, 1280, 720}},
    };
    // Sizes and offsets scale by 1.8: 300 x 250 becomes 540 x 450, and an offset of 70 becomes
    // 126. Anchored ads are centred in pixels: (1280 - 576) / 2 = 352 across, (720 - 450) / 2 =
    // 135 down. The rewarded ad has an empty rect and still fills the screen.
    for (const Case& c : cases) {
        StagedAd ad;
        ad.format = c.format;
        ad.rect = c.rect;
        Rect r = AdScreenRect(ad, kScreen);
        EXPECT_NEAR(r.x, c.want.x, 0.01);
        EXPECT_NEAR(r.y, c.want.y, 0.01);
        EXPECT_NEAR(r.w, c.want.w, 0.01);
        EXPECT_NEAR(r.h, c.want.h, 0.01);
    }
}

TEST(AdOverlay, AFullScreenAdTakesEveryPressAndClosesOnlyAtItsButton) {
    test::TestWorld t([](TypeRegistry&) {});
    AdStage& stage = t.world.System<AdStage>();
    std::vector<std::string> acts;
    auto put = [&](AdFormat f, AdRect r, const char* name) {
        StagedAd ad;
        ad.format = f;
        ad.rect = r;
        // Takes name by value, because the parameter is gone once put returns, while acts is
        // shared by reference so that all ads write to one list.
        ad.act = [&acts, name](AdAction a, double) {
            acts.push_back(std::string(name) + (a == AdAction::Close ? " close" : " click"));
        };
        return stage.Put(std::move(ad));
    };
    AdOverlay overlay;
    put(AdFormat::Banner, {0, 0, 320, 50, AdAnchor::TopCenter}, "banner");
    // The banner covers x 352..928 and y 0..90, so this press misses it, is not consumed and adds
    // nothing to acts.
    EXPECT_FALSE(overlay.Press(t.world, {640, 400}, kScreen)) << "the game's";
    EXPECT_TRUE(overlay.Press(t.world, {640, 40}, kScreen));
    const int video = put(AdFormat::Rewarded, {}, "video");
    // The same point as the banner press above, but the video now lies over it and takes the
    // click.
    EXPECT_TRUE(overlay.Press(t.world, {640, 40}, kScreen));
    EXPECT_TRUE(overlay.Press(t.world, {640, 400}, kScreen));
    Rect close = AdCloseButton(kScreen);
    EXPECT_TRUE(overlay.Press(t.world, close.center(), kScreen));
    stage.Remove(video);
    EXPECT_EQ(acts, (std::vector<std::string>{"banner click", "video click", "video click",
                                              "video close"}));
}

}  // namespace
}  // namespace dog
#endif
