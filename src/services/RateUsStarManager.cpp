/*
 * Runs a star-rating pop-up. Each time it is enabled, a timed sequence lights the stars one by one
 * through OnClicked, the same method a click uses, then waits and fades the later ones out again.
 * OnClicked is also what chooses between the store button and the e-mail button, so the buttons
 * change during the animation too.
 */
#include "services/RateUsStarManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/World.h"

namespace dog {

void RateUsStarManager::Describe(TypeBuilder<RateUsStarManager>& t) {
    using R = RateUsStarManager;
    t.Field("numberOfStarsToAcceptReview", &R::numberOfStarsToAcceptReview)
        .Field("stars", &R::stars)
        .Field("buttonRateUs", &R::buttonRateUs)
        .Field("buttonWriteUs", &R::buttonWriteUs)
        .Field("mailto", &R::mailto)
        .Field("subject", &R::subject)
        .Field("body", &R::body)
        .Field("storeUrl", &R::storeUrl)
        .Op("OnClicked", &R::OnClicked)
        .Op("Rateus", &R::Rateus)
        .Op("SendEmail", &R::SendEmail)
        .Op("test", &R::test);
}

// An index past the list, an empty entry or an object without an Image is passed over, so callers
// need not check.
void RateUsStarManager::SetAlpha(std::size_t star, float alpha) {
    if (star >= stars.size()) return;
    SceneObject* o = stars[star].get();
    Image* image = o ? o->GetComponent<Image>() : nullptr;
    if (image) image->color.a = alpha;
}

void RateUsStarManager::OnCreate() {
    // Starts at 1, which leaves the first star's alpha as the scene has it.
    for (std::size_t i = 1; i < stars.size(); ++i) SetAlpha(i, 0);
    if (SceneObject* w = buttonWriteUs.get()) w->SetActive(false);
}

void RateUsStarManager::OnEnable() {
    test();
}

void RateUsStarManager::test() {
    // Stops a run still in progress, so that enabling again does not leave two sequences setting
    // the same stars.
    StopSequence(fill_);
    fill_ = StartSequence(Fill());
}

Sequence RateUsStarManager::Fill() {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        OnClicked(static_cast<int>(i));
        co_await WaitSeconds(kFillStep);
    }
    co_await WaitSeconds(kFillHold);
    // Starts only after the last star has been held for kFillHold.
    co_await Fade();
}

// Changes the stars' alpha only; the buttons stay as the last OnClicked left them.
Sequence RateUsStarManager::Fade() {
    for (std::size_t i = kFadeFrom; i < stars.size(); ++i) {
        SetAlpha(i, 0);
        co_await WaitSeconds(kFadeStep);
    }
}

void RateUsStarManager::OnClicked(int num) {
    for (std::size_t i = 0; i < stars.size(); ++i)
        SetAlpha(i, static_cast<int>(i) <= num ? 1.0f : 0.0f);
    // num counts from 0 and the rating from 1: num 3 lights four stars and rates 4. With a
    // threshold of 4 that shows the rate button, while num 2 shows the write button. The two tests
    // are opposites, so one button replaces the other.
    float rating = static_cast<float>(num) + 1;
    if (SceneObject* r = buttonRateUs.get()) r->SetActive(numberOfStarsToAcceptReview <= rating);
    if (SceneObject* w = buttonWriteUs.get()) w->SetActive(rating < numberOfStarsToAcceptReview);
}

void RateUsStarManager::Rateus() {
    if (storeUrl.empty()) {
        world().console().Logf("RateUsStarManager on '{}' has no storeUrl; set it in the scene",
                               object().Path());
        return;
    }
    world().System<Application>().OpenUrl(storeUrl);
}

void RateUsStarManager::SendEmail() {
    // Opened without a shell and only for an allowed address (the application checks).
    std::string url = "mailto:" + mailto + "?subject=" + subject + "&body=" + body;
    world().console().Log("url to open : " + url);
    world().System<Application>().OpenUrl(url);
}

}  // namespace dog
