#pragma once
// Visual effects the window draws: particle bursts and lines. The model side
// keeps positions in world space and steps them in game time.
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct Particle {
    glm::vec3 position{0};        // m, world
    glm::vec3 velocity{0};        // m/s
    float age = 0, lifetime = 1;  // s
    float size = 1;               // m
    glm::vec4 color{1};
};

class ParticleSystem : public Component {
  public:
    bool playOnAwake = true;  // plays each time the component is enabled
    float duration = 5;       // s of emission a pass
    bool loop = true;         // passes repeat until Stop
    float rateOverTime = 10;  // particles per second while emitting
    int burst = 0;            // particles at the start of each pass
    float startLifetime = 5;  // s
    float startSpeed = 5;     // m/s along the object's forward, within spreadAngle
    float spreadAngle = 25;   // degrees from forward
    float startSize = 1;      // m
    glm::vec4 startColor{1};
    float gravityModifier = 0;  // x 9.81 m/s^2 downwards
    int maxParticles = 1000;

    void Play();           // a playing system keeps playing
    void Stop();           // stops emitting; live particles run out their lifetime
    void Clear();          // removes every particle
    void Emit(int count);  // at once, playing or not
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<ParticleSystem>& t);

  private:
    Particle Spawn();
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    double passTime_ = 0;  // s into the current pass
    double owed_ = 0;      // fractional particles not yet emitted
    Random random_;        // its own, so effects never shift the game's random draws
};

class LineRenderer : public Component {
  public:
    std::vector<glm::vec3> positions;          // m; world or local per useWorldSpace
    float widthStart = 0.1f, widthEnd = 0.1f;  // m
    glm::vec4 color{1};
    std::string material;  // material asset path; "" = none
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point to the first

    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n);  // new points are at the origin
    void SetPosition(int i, glm::vec3 p);
    glm::vec3 GetPosition(int i) const;             // out of range reads the origin (logged)
    std::vector<glm::vec3> WorldPositions() const;  // for the window

    static void Describe(TypeBuilder<LineRenderer>& t);

  private:
    bool InRange(int i, const char* what) const;
};

}  // namespace dog
