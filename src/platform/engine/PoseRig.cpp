/*
 * Poses the parts of a model afresh each frame from distance travelled, a running clock and the
 * animator's state. OnEnable records the rest pose; OnFrame measures the movement, puts every
 * recorded part back to rest, then lets each limb add its turn or shift on top. Speed, stride
 * cycle, rolled distance and clock are shared by all limbs, while the Pose weights and cached axes
 * are held per limb, by its index in `limbs`.
 */
#include "platform/engine/PoseRig.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/constants.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog {
namespace {

// `unit` is the axis over its length, `len` that length (as worked out for it).
glm::quat Turn(float degrees, float len, glm::vec3 unit) {
    // The quaternion is written w first, so this is no rotation; an axis too short to have a
    // direction turns nothing.
    if (len < 1e-6f || degrees == 0.0f) return {1, 0, 0, 0};
    return glm::angleAxis(glm::radians(degrees), unit);
}

bool SameVec(glm::vec3 a, glm::vec3 b) {
    // Compares bytes, so an axis holding NaN still matches itself and is not worked out again each
    // frame; 0 and -0 differ, which costs one needless update.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// How much of a Pose shows `t` (0..1) into its state.
float Curve(PoseCurve c, float t) {
    // Pulse peaks at 1 for t = 0.5; Dip reaches 1 at 0.25 and -1 at 0.75. Both are back at about 0
    // at the end.
    t = std::clamp(t, 0.0f, 1.0f);
    switch (c) {
        case PoseCurve::Pulse:
            return std::sin(glm::pi<float>() * t);
        case PoseCurve::Dip:
            return std::sin(glm::two_pi<float>() * t);
        case PoseCurve::Hold:
        default:
            return 1.0f;
    }
}

}  // namespace

void PoseLimb::Describe(TypeBuilder<PoseLimb>& t) {
    t.Field("target", &PoseLimb::target)
        .Field("motion", &PoseLimb::motion)
        .Field("axis", &PoseLimb::axis)
        .Field("amplitude", &PoseLimb::amplitude)
        .Field("phase", &PoseLimb::phase)
        .Field("rate", &PoseLimb::rate)
        .Field("idle", &PoseLimb::idle)
        .Field("radius", &PoseLimb::radius)
        .Field("state", &PoseLimb::state)
        .Field("curve", &PoseLimb::curve)
        .Field("offset", &PoseLimb::offset);
}

void PoseRig::Describe(TypeBuilder<PoseRig>& t) {
    t.Field("animator", &PoseRig::animator)
        .Field("strideLength", &PoseRig::strideLength)
        .Field("fullSpeed", &PoseRig::fullSpeed)
        .Field("smoothing", &PoseRig::smoothing)
        .Field("limbs", &PoseRig::limbs);
}

float PoseRig::gait() const {
    return fullSpeed > 0 ? std::clamp(speed_ / fullSpeed, 0.0f, 1.0f) : 0.0f;
}

void PoseRig::OnEnable() {
    // The rest pose is what the parts are when the rig goes live; a part
    // listed by several limbs is remembered once.
    rest_.clear();
    for (const PoseLimb& l : limbs) {
        SceneObject* p = l.target.get();
        if (!p) continue;
        bool known = std::any_of(rest_.begin(), rest_.end(),
                                 [&](const Rest& r) { return r.part.get() == p; });
        if (!known)
            rest_.push_back({p, p->transform().localPosition, p->transform().localRotation});
    }
    weights_.assign(limbs.size(), 0.0f);
    // The first frame then only records the position, so distance covered while disabled does not
    // count as a step. The cycle, rolled distance and clock carry on from their old values.
    measured_ = false;
    speed_ = 0;
}

void PoseRig::OnDisable() {
    RestorePose();
}

void PoseRig::RestorePose() {
    for (const Rest& r : rest_)
        if (SceneObject* p = r.part.get()) {
            p->transform().localPosition = r.position;
            p->transform().localRotation = r.rotation;
        }
}

Animator* PoseRig::FindAnimator() {
    if (Animator* a = animator.get()) return a;
    Animator* found = object().GetComponentInParent<Animator>();
    // Storing the result ends the search for later frames. While none is found, the search repeats
    // each frame, so an Animator added later is picked up.
    if (found) animator = found;
    return found;
}

// What a Pose limb reads of the animator, read once a frame for all of them
// (a dog's rig has a dozen): nothing changes it while the rig poses its parts.
struct PoseRig::Playing {
    explicit Playing(const Animator* a) : live(a && a->live()) {
        if (!live) return;
        state = a->currentState();
        time = a->normalizedTime();
    }
    bool live;
    std::string state;
    float time = 0;
};

float PoseRig::PoseWeight(const PoseLimb& limb, const Playing& now) {
    // Without the `live` test, a limb with an empty `state` would match the empty state left by an
    // absent animator.
    if (!now.live || now.state != limb.state) return 0.0f;
    float t = now.time;
    if (limb.curve == PoseCurve::Hold) return 1.0f;
    // Only the fraction counts, so a looping state repeats its curve: time 2.25 gives 0.25, a
    // Pulse weight of about 0.71.
    return Curve(limb.curve, t - std::floor(t));
}

void PoseRig::OnFrame() {
    const float dt = world().time().deltaTime();
    clock_ += dt;
    // Speed over the ground, from where the model really went this frame.
    const glm::vec3 at = transform().position();
    if (measured_ && dt > 0) {
        glm::vec3 moved = at - lastPosition_;
        // Height is ignored, so jumping or falling does not move the legs.
        moved.y = 0;
        const float step = glm::length(moved);
        // The exponential makes smoothing independent of frame rate: at 10 per second, 0.1 s
        // closes about 63% of the gap, in one frame or several.
        const float k = 1.0f - std::exp(-std::max(smoothing, 0.0f) * dt);
        // Caps one frame's speed, so a teleport of 10 m in 0.02 s counts as 50 m/s, not 500. The
        // stride cycle and wheels below still take the whole step.
        speed_ += (std::min(step / dt, 50.0f) - speed_) * k;
        cycle_ += strideLength > 0 ? step / strideLength : 0.0f;
        glm::vec3 fwd = transform().forward();
        rolled_ += glm::dot(moved, fwd) >= 0 ? step : -step;
    }
    lastPosition_ = at;
    measured_ = true;

    // Must come before the limbs, which multiply and add onto the local transform; otherwise each
    // frame's turn would pile onto the last. It also overwrites any move other code made to these
    // parts.
    RestorePose();
    weights_.resize(limbs.size(), 0.0f);
    const float g = gait();
    Animator* anim = FindAnimator();
    // About 91% of a Hold fade is done after 0.2 s. At a `dt` of 0 this is 0 and the weights hold
    // still.
    const float poseFade = 1.0f - std::exp(-12.0f * dt);  // the same for every Pose limb
    std::optional<Playing> playing;                       // read at the first Pose limb
    units_.resize(limbs.size());
    for (std::size_t i = 0; i < limbs.size(); ++i) {
        const PoseLimb& l = limbs[i];
        SceneObject* part = l.target.get();
        if (!part) continue;
        UnitAxis& u = units_[i];
        if (!u.known || !SameVec(u.axis, l.axis)) {
            u.axis = l.axis;
            u.length = glm::length(l.axis);
            u.unit = u.length < 1e-6f ? glm::vec3(0.0f) : l.axis / u.length;
            u.known = true;
        }
        auto turn = [&u](float degrees) { return Turn(degrees, u.length, u.unit); };
        Transform& tr = part->transform();
        // The stride wave, for Stride and Bob; a standing model's (gait 0)
        // swing is 0 whatever the wave, so its sine is not worked out.
        const float swing = l.amplitude * g;
        auto wave = [&] {
            // Zero times a finite sine is 0, but with a cycle that is not finite the product would
            // be NaN, so the shortcut leaves that case to the full sum.
            if (swing == 0.0f && std::isfinite(cycle_)) return 0.0f;
            return static_cast<float>(
                std::sin(glm::two_pi<double>() * (cycle_ + static_cast<double>(l.phase))));
        };
        switch (l.motion) {
            case PoseMotion::Stride:
                // Multiplying on the right turns about the part's own axes as they now stand, so
                // for limbs sharing a part the list order matters.
                tr.localRotation = tr.localRotation * turn(swing * wave());
                break;
            case PoseMotion::Bob: {
                // The absolute value gives two rises per cycle, both towards +axis.
                const float b = std::abs(wave());
                const float len = glm::length(l.axis);
                if (len > 1e-6f) tr.localPosition += l.axis / len * (swing * b);
                break;
            }
            case PoseMotion::Wag: {
                const float s = static_cast<float>(
                    std::sin(glm::two_pi<double>() * clock_ * static_cast<double>(l.rate)));
                // With `idle` 0.3 and a gait of 0.5, the tail swings at 0.65 of its amplitude.
                const float amount = l.idle + (1.0f - l.idle) * g;
                tr.localRotation = tr.localRotation * turn(l.amplitude * amount * s);
                break;
            }
            case PoseMotion::Sway: {
                const float s = static_cast<float>(
                    std::sin(glm::two_pi<double>() * (clock_ * static_cast<double>(l.rate) +
                                                      static_cast<double>(l.phase))));
                const float amount = (1.0f - g) * s;
                tr.localRotation = tr.localRotation * turn(l.amplitude * amount);
                tr.localPosition += l.offset * amount;
                break;
            }
            case PoseMotion::Roll: {
                if (l.radius <= 0) break;
                // Reduced in double before the cast, so long trips keep their precision: 100 m on
                // a 0.35 m wheel is 285.7 radians, which leaves about 2.97.
                const float radians = static_cast<float>(
                    std::fmod(rolled_ / static_cast<double>(l.radius), glm::two_pi<double>()));
                tr.localRotation = tr.localRotation * turn(glm::degrees(radians));
                break;
            }
            case PoseMotion::Spin: {
                const double turns = clock_ * static_cast<double>(l.rate);
                // Keeps the fraction of a turn: 7.25 turns gives 90 degrees, and -0.25 gives 270,
                // the same as a quarter turn back.
                const float deg = static_cast<float>(360.0 * (turns - std::floor(turns)));
                tr.localRotation = tr.localRotation * turn(deg);
                break;
            }
            case PoseMotion::Pose: {
                // Poses fade in and out over a fifth of a second so a state
                // change never snaps the model.
                if (!playing) playing.emplace(anim);
                float target = PoseWeight(l, *playing);
                float& w = weights_[i];
                // Only Hold eases towards its target; for Pulse and Dip the factor of 1 sets the
                // weight straight to the curve's value.
                w += (target - w) * (l.curve == PoseCurve::Hold ? poseFade : 1.0f);
                tr.localRotation = tr.localRotation * turn(l.amplitude * w);
                tr.localPosition += l.offset * w;
                break;
            }
        }
    }
}

// A new motion needs a name here and a case in OnFrame, whose switch has no default: a motion
// without a case adds nothing to the part.
void RegisterPoseRig(TypeRegistry& reg) {
    reg.Enum<PoseMotion>("PoseMotion", {{"Stride", PoseMotion::Stride},
                                        {"Bob", PoseMotion::Bob},
                                        {"Wag", PoseMotion::Wag},
                                        {"Roll", PoseMotion::Roll},
                                        {"Spin", PoseMotion::Spin},
                                        {"Pose", PoseMotion::Pose},
                                        {"Sway", PoseMotion::Sway}});
    reg.Enum<PoseCurve>(
        "PoseCurve",
        {{"Hold", PoseCurve::Hold}, {"Pulse", PoseCurve::Pulse}, {"Dip", PoseCurve::Dip}});
    reg.Register<PoseLimb>("PoseLimb");
    reg.Register<PoseRig>("PoseRig");
}

}  // namespace dog
