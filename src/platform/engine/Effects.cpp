/*
 * Simulates particles and holds the points of a line. On each frame with time passing, a
 * ParticleSystem first ages, moves and drops its particles, then emits new ones while a pass is
 * running; bursts, timed emission and direct calls all add through Emit, which applies the cap.
 * Emitting and playing are separate states, since emission can end while particles are still
 * alive. LineRenderer stores points as given and converts them to world space only on request.
 */
#include "platform/engine/Effects.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/engine/World.h"

namespace dog {

namespace {
constexpr float kGravity = 9.81f;  // m/s^2
}

// ---------------------------------------------------------------- particles --

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burst", &ParticleSystem::burst)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop)
        .Op("Clear", &ParticleSystem::Clear)
        .Op("Emit", &ParticleSystem::Emit);
}

// The tilt is uniform in angle, not in area, so directions crowd towards forward. With a spread of
// 30 and a draw of 0.5 the tilt is 15 degrees. The position is taken from the transform once, so a
// particle does not follow the emitter afterwards.
Particle ParticleSystem::Spawn() {
    // A direction inside the cone around forward: tilt by up to the spread, then spin about
    // forward.
    float tilt = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)) * random_.Value();
    float spin = glm::two_pi<float>() * random_.Value();
    glm::vec3 local(std::sin(tilt) * std::cos(spin), std::sin(tilt) * std::sin(spin),
                    std::cos(tilt));
    Particle p;
    p.position = transform().position();
    p.velocity = transform().TransformDirection(local) * startSpeed;
    p.lifetime = std::max(0.0f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    return p;
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the cap are dropped, not queued: with maxParticles 100 and 95 alive,
    // Emit(10) adds 5. A negative count adds none.
    int room = std::max(0, maxParticles - particleCount());
    for (int i = 0, n = std::min(count, room); i < n; ++i) particles_.push_back(Spawn());
}

void ParticleSystem::Play() {
    // Does nothing during emission, but once emission has ended a new pass may start while old
    // particles are still alive; they stay and count against the cap.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    passTime_ = 0;
    owed_ = 0;
    Emit(burst);
}

// Ends emission only. Living particles keep moving and ageing in OnFrame, which does not check
// playing_ for them.
void ParticleSystem::Stop() {
    playing_ = emitting_ = false;
    owed_ = 0;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// Switching the effect off clears it; switching it on again starts a fresh pass.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::OnFrame() {
    float dt = world().time().deltaTime();
    if (dt <= 0) return;
    glm::vec3 fall(0, -kGravity * gravityModifier, 0);
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the move already uses this frame's fall.
        p.velocity += fall * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        double left = dt;
        // A long frame is cut at the end of each pass, so that the rest counts towards the next.
        // With a looping duration of 1, passTime_ 0.9 and a frame of 0.25, the steps are 0.1 and
        // then 0.15, with a burst between them.
        while (left > 0 && emitting_) {
            double step = left;
            if (duration > 0) step = std::min(left, static_cast<double>(duration) - passTime_);
            owed_ += std::max(0.0f, rateOverTime) * step;
            // The fraction is carried over, so low rates still emit at high frame rates. At rate
            // 10 and steps of 0.25, 2.5 is owed: 2 are emitted and 0.5 stays, then 3 are emitted.
            int n = static_cast<int>(owed_);
            owed_ -= n;
            Emit(n);
            passTime_ += step;
            left -= step;
            // The tolerance absorbs rounding in the summed steps, which could otherwise leave a
            // pass a hair short of its end.
            if (duration > 0 && passTime_ + 1e-6 < duration) continue;
            if (!loop || duration <= 0) {
                emitting_ = false;
            } else {
                passTime_ = 0;
                Emit(burst);
            }
        }
    }
    // A pass that does not loop is over once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// ------------------------------------------------------------------- lines --

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("positions", &LineRenderer::positions)
        .Field("widthStart", &LineRenderer::widthStart)
        .Field("widthEnd", &LineRenderer::widthEnd)
        .Field("color", &LineRenderer::color)
        .Field("material", &LineRenderer::material)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Op("SetPositionCount", &LineRenderer::SetPositionCount);
}

// Shared check for both accessors: a bad index is logged at normal level, after which a set is
// ignored and a get returns the origin.
bool LineRenderer::InRange(int i, const char* what) const {
    if (i >= 0 && i < positionCount()) return true;
    world().console().Logf("LineRenderer on '{}': {} of point {} but the line has {}",
                           object().Path(), what, i, positionCount());
    return false;
}

void LineRenderer::SetPositionCount(int n) {
    // Existing points are kept, added ones start at the origin, and a negative count empties the
    // line.
    positions.resize(static_cast<std::size_t>(std::max(0, n)), glm::vec3(0));
}

void LineRenderer::SetPosition(int i, glm::vec3 p) {
    if (InRange(i, "set")) positions[static_cast<std::size_t>(i)] = p;
}

glm::vec3 LineRenderer::GetPosition(int i) const {
    return InRange(i, "get") ? positions[static_cast<std::size_t>(i)] : glm::vec3(0);
}

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<glm::vec3> out;
    out.reserve(positions.size());
    for (auto& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

}  // namespace dog
