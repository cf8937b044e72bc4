#pragma once
// Frame time. Game time is scaled (time scale 0 stops it, and with it delayed
// calls, game-second waits and physics steps); unscaled time always runs.
namespace dog {

class Time {
  public:
    static constexpr double kFixedStep = 0.02;  // s, one physics step

    double time() const { return time_; }                  // game seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    // Seconds of this frame, scaled; inside OnPhysicsStep it is the fixed step.
    float deltaTime() const {
        return inPhysics_ ? static_cast<float>(kFixedStep) * (timeScale_ > 0 ? 1.0f : 0.0f)
                          : delta_;
    }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    long frameCount() const { return frame_; }

  private:
    friend class World;
    double time_ = 0, unscaledTime_ = 0, physicsTime_ = 0;
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;
    long frame_ = 0;
    bool inPhysics_ = false;
};

}  // namespace dog
