/*
 * Keeps the toasts now on screen and a log of their texts, both behind one mutex so that threads
 * can add and read them at once. Toast::show turns its duration into seconds and passes the text
 * to AddToast, and AfterFrame moves on the clock that expiry is counted from.
 */
#include "platform/android/Android.h"

#include <algorithm>

namespace dog {

AndroidServices::AndroidServices(World& world)
    : world_(world), activity_(std::make_shared<AndroidActivity>(*this)) {}

AndroidServices::~AndroidServices() = default;

void AndroidActivity::runOnUiThread(std::function<void()> runnable) {
    if (runnable) services_.ui_.Post(std::move(runnable));
}

Toast Toast::makeText(AndroidContext context, std::string text, int duration) {
    Toast t;
    t.context_ = context;
    t.text_ = std::move(text);
    t.duration_ = duration;
    return t;
}

void Toast::show() const {
    if (context_.services) context_.services->AddToast(text_, duration_ == LENGTH_LONG ? 3.5 : 2.0);
}

void AndroidServices::AddToast(std::string text, double seconds) {
    std::lock_guard lock(mutex_);
    // Copied first, because the next line moves the text away.
    shown_.push_back(text);
    toasts_.push_back({std::move(text), now_ + seconds});
}

std::vector<ShownToast> AndroidServices::toasts() const {
    std::lock_guard lock(mutex_);
    return toasts_;
}

std::vector<std::string> AndroidServices::shownTexts() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void AndroidServices::AfterFrame(float) {
    std::lock_guard lock(mutex_);
    // A toast added at now_ 10 for 2 s has until 12 and goes in the first frame whose clock reads
    // 12 or more.
    now_ = world_.time().unscaledTime();
    std::erase_if(toasts_, [this](const ShownToast& t) { return t.until <= now_; });
}

}  // namespace dog
