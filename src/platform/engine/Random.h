#pragma once
// Seedable random source; the same seed gives the same game.
#include <cstdint>
#include <random>

namespace dog {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // Integer in [min, max) (max exclusive; returns min when max <= min).
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(engine_);
    }
    // Float in [min, max] (both inclusive).
    float Range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * Value();
    }
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

  private:
    std::mt19937_64 engine_;
};

}  // namespace dog
