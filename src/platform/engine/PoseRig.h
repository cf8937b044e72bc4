#pragma once
// PoseRig: procedural animation for models built from shapes. Each limb is a
// part of the model (a child object) that the rig turns or moves from its
// rest pose every frame, driven by how fast the model really moves and by the
// state its Animator plays, not by the clock alone:
//
//   {"type": "PoseRig", "strideLength": 0.9, "fullSpeed": 5,
//    "limbs": [{"target": {"ref": "legFL"}, "motion": "Stride", "axis": [1, 0, 0],
//               "amplitude": 35, "phase": 0},
//              {"target": {"ref": "tail"}, "motion": "Wag", "axis": [0, 1, 0], "amplitude": 25},
//              {"target": {"ref": "wheel"}, "motion": "Roll", "radius": 0.35},
//              {"target": {"ref": "body"}, "motion": "Pose", "state": "Jump",
//               "curve": "Pulse", "offset": [0, -0.15, 0], "axis": [1, 0, 0], "amplitude": -10}]}
//
// Stride   swings about `axis` by amplitude * gait * sin(stride cycle + phase):
//          legs and arms; gait is speed / fullSpeed (0..1), the cycle advances
//          by distance / strideLength, so feet keep pace with the ground.
// Bob      moves along `axis` by amplitude (m) * gait at twice the stride rate.
// Wag      swings about `axis` at `rate` Hz, amplitude * (idle + (1 - idle) * gait).
// Sway     the idle fidget: swings about `axis` at `rate` Hz and moves by
//          `offset`, by (1 - gait), so it shows standing and fades walking
//          (weight shifts, breathing, looking round, rocking in pain).
// Roll     turns about `axis` (default x) by distance / radius: wheels.
// Spin     turns about `axis` at `rate` turns per second: rotors, rides.
// Pose     while the animator plays `state`, turns by amplitude about `axis`
//          and moves by `offset`, weighted by `curve` over the state: Hold
//          fades in and stays (sit, eat), Pulse rises and falls once (lunge),
//          Dip goes one way then the other (crouch, then stretch on a jump).
//
// Limbs on the same part add up. The rest pose is each part's local
// transform when the rig first runs; disabling the rig puts them back.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

enum class PoseMotion { Stride, Bob, Wag, Roll, Spin, Pose, Sway };
enum class PoseCurve { Hold, Pulse, Dip };

struct PoseLimb {
    Ref<SceneObject> target;  // the part moved; empty = skipped
    PoseMotion motion = PoseMotion::Stride;
    glm::vec3 axis{1, 0, 0};  // local axis of the part
    float amplitude = 30;     // degrees (Bob: m)
    float phase = 0;          // 0..1 of a stride cycle (Sway: of its own cycle)
    float rate = 3;           // Wag, Sway: Hz; Spin: turns per second
    float idle = 0.3f;        // Wag: share of the amplitude at rest
    float radius = 0.35f;     // Roll: m
    std::string state;        // Pose: the animator state it belongs to
    PoseCurve curve = PoseCurve::Hold;
    glm::vec3 offset{0.0f};  // Pose, Sway: m, in the part's parent space
    static void Describe(TypeBuilder<PoseLimb>& t);
};

class PoseRig : public Component {
  public:
    Ref<Animator> animator;  // empty: the first Animator on this object or its parents
    float strideLength = 1;  // m travelled per stride cycle
    float fullSpeed = 5;     // m/s at which strides reach their full amplitude
    float smoothing = 10;    // per second: how fast the measured speed follows
    std::vector<PoseLimb> limbs;

    float speed() const { return speed_; }  // m/s over the ground, smoothed
    float gait() const;                     // 0..1

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    static void Describe(TypeBuilder<PoseRig>& t);

  private:
    struct Rest {
        Ref<SceneObject> part;
        glm::vec3 position;
        glm::quat rotation;
    };
    Animator* FindAnimator();
    struct Playing;
    static float PoseWeight(const PoseLimb& limb, const Playing& now);
    void RestorePose();

    std::vector<Rest> rest_;
    glm::vec3 lastPosition_{0.0f};
    bool measured_ = false;
    float speed_ = 0;
    double cycle_ = 0;            // stride cycles so far
    double rolled_ = 0;           // m travelled (forward positive) for wheels
    double clock_ = 0;            // s of game time the rig has run
    std::vector<float> weights_;  // per limb, Pose fades
    // Per limb, its axis made unit (worked out again if the axis changes).
    struct UnitAxis {
        glm::vec3 axis{0.0f};
        glm::vec3 unit{0.0f};
        float length = 0;
        bool known = false;
    };
    std::vector<UnitAxis> units_;
};

void RegisterPoseRig(TypeRegistry& reg);

}  // namespace dog
