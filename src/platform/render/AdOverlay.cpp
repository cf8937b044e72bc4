/*
 * Paints staged ads and toasts into an ImGui draw list and turns presses into actions on the
 * AdStage. Draw and Press take their rectangles from the same two functions, AdScreenRect and
 * AdCloseButton, so what is seen and what can be clicked stay in step. Draw goes from back to
 * front (banners, the full-screen ad, toasts), and Press asks in the opposite order, front ad
 * first. The overlay keeps no state of its own, and either system may be absent from the world.
 */
#include "platform/render/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <imgui.h>

#include "platform/ads/AdStage.h"
#include "platform/android/Android.h"
#include "platform/render/UiDraw.h"

namespace dog {
namespace {

constexpr float kScreenUnits = 400;  // SDK units over the screen's height

// A clickThrough ad covers the screen whatever its format, so even a banner counts once it shows
// its page.
bool IsFullScreen(const StagedAd& a) {
    return a.clickThrough || a.format == AdFormat::Interstitial || a.format == AdFormat::Rewarded ||
           a.format == AdFormat::AppOpen;
}

ImVec2 V(float x, float y) {
    return ImVec2(x, y);
}

// Each SDK its own colour, so a tester sees at a glance which network served.
ImU32 SdkColour(const StagedAd& a, int alpha) {
    return a.sdk == "primary" ? IM_COL32(38, 110, 190, alpha) : IM_COL32(200, 120, 30, alpha);
}

std::string Title(const StagedAd& a) {
    // clickThrough is tested first, so an opened page is titled as one regardless of the ad's
    // format.
    std::string what = a.clickThrough                       ? "advertiser's page"
                       : a.format == AdFormat::Interstitial ? "interstitial ad"
                       : a.format == AdFormat::Rewarded     ? "rewarded video"
                       : a.format == AdFormat::AppOpen      ? "app-open ad"
                       : a.format == AdFormat::MRec         ? "ad"
                                                            : "banner ad";
    return fmt::format("{} ({})", what, a.sdk);
}

}  // namespace

Rect AdScreenRect(const StagedAd& ad, glm::vec2 screen) {
    if (IsFullScreen(ad)) return {0, 0, screen.x, screen.y};
    // On a 1200 x 800 screen k is 2, so a 320 x 50 ad becomes 640 x 100 px, and TopCenter puts its
    // left edge at 280.
    const float k = screen.y / kScreenUnits;
    const float w = ad.rect.w * k, h = ad.rect.h * k;
    switch (ad.rect.anchor) {
        case AdAnchor::TopCenter:
            return {(screen.x - w) / 2, 0, w, h};
        case AdAnchor::CenterLeft:
            return {0, (screen.y - h) / 2, w, h};
        case AdAnchor::Offset:
            break;
    }
    return {ad.rect.x * k, ad.rect.y * k, w, h};
}

Rect AdCloseButton(glm::vec2 screen) {
    // 8% of the height, but at least 32 px: 1080 gives 86.4, while 300 would give 24 and is raised
    // to 32. The 1.25 below leaves a quarter of the size as margin on the right, matching the top.
    const float s = std::max(32.0f, screen.y * 0.08f);
    return {screen.x - s * 1.25f, s * 0.25f, s, s};
}

void AdOverlay::Draw(World& world, ImDrawList& list, const UiFonts& fonts, glm::vec2 screen) {
    if (const AdStage* stage = world.FindSystem<AdStage>()) {
        const StagedAd* top = stage->fullScreen();
        for (const StagedAd& a : stage->shown()) {
            // Full-screen ads are left out here; only the stage's current one is painted, after
            // the loop, so that it covers the banners.
            if (IsFullScreen(a)) continue;
            Rect r = AdScreenRect(a, screen);
            list.AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h), SdkColour(a, 235), 4);
            list.AddRect(V(r.x, r.y), V(r.x + r.w, r.y + r.h), IM_COL32(255, 255, 255, 200), 4);
            const float px = std::min(r.h * 0.35f, 28.0f);
            DrawUiText(list, fonts.For(px), px, r, Title(a) + "\n" + a.unit,
                       TextAnchor::MiddleCenter, {1, 1, 1, 1});
        }
        if (top) {
            list.AddRectFilled(V(0, 0), V(screen.x, screen.y), IM_COL32(12, 14, 20, 245));
            Rect panel{screen.x * 0.15f, screen.y * 0.2f, screen.x * 0.7f, screen.y * 0.6f};
            list.AddRectFilled(V(panel.x, panel.y), V(panel.x + panel.w, panel.y + panel.h),
                               SdkColour(*top, 255), 12);
            std::string body = Title(*top);
            // Ads without a reward get the title alone. The remaining time is rounded up, so 0.8 s
            // left reads as 1 and the countdown does not show 0 early.
            if (top->rewardSeconds > 0)
                body += top->rewardGiven
                            ? "\nReward earned: close to go back"
                            : fmt::format("\nReward in {:.0f} s",
                                          std::ceil(top->rewardSeconds - top->shownSeconds));
            const float px = std::min(screen.y * 0.06f, 40.0f);
            DrawUiText(list, fonts.For(px), px, panel, body, TextAnchor::MiddleCenter,
                       {1, 1, 1, 1});
            Rect c = AdCloseButton(screen);
            list.AddRectFilled(V(c.x, c.y), V(c.x + c.w, c.y + c.h), IM_COL32(235, 235, 235, 255),
                               c.w / 2);
            DrawUiText(list, fonts.For(c.h * 0.6f), c.h * 0.6f, c, "X", TextAnchor::MiddleCenter,
                       {0.1f, 0.1f, 0.1f, 1});
        }
    }
    if (const AndroidServices* android = world.FindSystem<AndroidServices>()) {
        // Centre line of the first toast; later ones stack upwards from it.
        float y = screen.y * 0.85f;
        for (const ShownToast& t : android->toasts()) {
            const float px = std::min(screen.y * 0.04f, 26.0f);
            // The width is estimated, not measured: 0.55 of the text size per character plus one
            // text size of padding at each end. At 20 px, ten characters give 110 + 40 = 150,
            // capped at 80% of the screen.
            const float w =
                std::min(screen.x * 0.8f, px * 0.55f * static_cast<float>(t.text.size()) + px * 2);
            Rect r{(screen.x - w) / 2, y - px * 1.2f, w, px * 2.4f};
            list.AddRectFilled(V(r.x, r.y), V(r.x + r.w, r.y + r.h), IM_COL32(40, 40, 40, 230),
                               r.h / 2);
            DrawUiText(list, fonts.For(px), px, r, t.text, TextAnchor::MiddleCenter, {1, 1, 1, 1});
            // One toast height plus a fifth as a gap: at 20 px the box is 48 high and the step
            // 57.6.
            y -= r.h * 1.2f;
        }
    }
}

bool AdOverlay::Press(World& world, glm::vec2 at, glm::vec2 screen) {
    AdStage* stage = world.FindSystem<AdStage>();
    if (!stage) return false;
    if (const StagedAd* top = stage->fullScreen()) {
        // The id is copied out so that nothing reads through `top` once the stage has acted on the
        // call.
        const int id = top->id;
        if (AdCloseButton(screen).Contains(at))
            stage->CloseAd(id);
        else
            stage->ActOn(id, AdAction::Click);
        return true;
    }
    const auto& shown = stage->shown();
    // Walks backwards because later ads are painted over earlier ones, so where two overlap the
    // visible one takes the press. Returning straight after ActOn also means the iterator is not
    // used once the stage may have changed.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (AdScreenRect(*it, screen).Contains(at)) {
            stage->ActOn(it->id, AdAction::Click);
            return true;
        }
    return false;
}

}  // namespace dog
