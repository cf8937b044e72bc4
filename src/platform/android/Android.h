#pragma once
// The Android services the game calls, as a desktop stand-in: the current
// activity, its UI thread (a thread of its own, not the main loop) that runs
// posted tasks, and the platform toast, drawn in the window.
// `world.System<AndroidServices>()`. Whether the app counts as running on
// Android is Application::platform().
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/ServiceThread.h"
#include "platform/engine/World.h"

namespace dog {

class AndroidServices;

struct AndroidContext {
    AndroidServices* services = nullptr;
};

class AndroidActivity {
  public:
    explicit AndroidActivity(AndroidServices& services) : services_(services) {}
    // Runs `runnable` on the UI thread; returns once it has run (from the main loop).
    void runOnUiThread(std::function<void()> runnable);
    AndroidContext getApplicationContext() const { return {&services_}; }

  private:
    AndroidServices& services_;
};

// A short text over the game for a moment.
class Toast {
  public:
    static constexpr int LENGTH_SHORT = 0;  // 2 s
    static constexpr int LENGTH_LONG = 1;   // 3.5 s
    static Toast makeText(AndroidContext context, std::string text, int duration);
    void show() const;

  private:
    AndroidContext context_;
    std::string text_;
    int duration_ = LENGTH_SHORT;
};

struct ShownToast {
    std::string text;
    double until = 0;  // real seconds of the world at which it goes
};

class AndroidServices : public WorldSystem {
  public:
    explicit AndroidServices(World& world);
    ~AndroidServices() override;

    std::shared_ptr<AndroidActivity> currentActivity() { return activity_; }
    bool OnUiThread() const { return ui_.OnThisThread(); }

    // Toasts on screen now (any thread may read; the window draws them).
    std::vector<ShownToast> toasts() const;
    // Every toast text shown so far, in order (tests).
    std::vector<std::string> shownTexts() const;

    void AfterFrame(float dt) override;  // drops toasts whose time is up

  private:
    friend class AndroidActivity;
    friend class Toast;
    void AddToast(std::string text, double seconds);

    World& world_;
    std::shared_ptr<AndroidActivity> activity_;
    mutable std::mutex mutex_;
    std::vector<ShownToast> toasts_;
    std::vector<std::string> shown_;
    double now_ = 0;  // written on the main loop only, read under the lock
    ServiceThread ui_{"android ui"};
};

}  // namespace dog
