#pragma once
// Cameras. A Camera is what the window draws through; the main one is the
// live camera on an object tagged "MainCamera". Virtual cameras are rig
// positions: each frame the live one with the highest priority places the
// main camera and sets its field of view.
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"

namespace dog {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.3f;   // m
    float farClip = 1000;    // m
    float depth = 0;         // cameras draw in rising depth; the highest ends on top
    bool orthographic = false;
    float orthographicSize = 5;  // m, half the view height
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1};
    int cullingMask = -1;       // layers drawn: bit n = layer n (-1 = all)
    Ref<SceneObject> viewport;  // a UI object: draw into its rectangle, over the main view
                                // (a minimap); empty = the whole window, as the main camera

    // The live camera tagged "MainCamera" (highest depth if several), else the
    // live camera of highest depth; null when none is live. Cameras with a
    // viewport are insets and never the main one.
    static Camera* main(World& world);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Camera>& t);
};

class VirtualCamera : public Component {
  public:
    int priority = 10;        // the highest live one drives; ties go to the latest enabled
    Ref<SceneObject> follow;  // placed at follow + offset (offset turns with follow's heading)
    Ref<SceneObject> lookAt;  // aimed at it; else keeps its own rotation
    glm::vec3 offset{0};      // m

    float fieldOfView() const { return fov_; }  // degrees; animated by cutscenes and scripts
    void SetFieldOfView(float degrees);         // clamped 1..179

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<VirtualCamera>& t);

  private:
    float fov_ = 60;
};

// Shakes the camera on its object: a random offset, fading from `strength`
// to nothing over the duration, laid over wherever the rig put the camera.
class CameraShake : public Component {
  public:
    void Shake(float strength, float duration);  // m of offset at the start, s
    bool shaking() const { return left_ > 0; }
    glm::vec3 offset() const { return offset_; }  // m, applied this frame

    void OnDisable() override;  // takes the offset back
    static void Describe(TypeBuilder<CameraShake>& t);

  private:
    friend class CameraSystem;
    void Apply(float dt, bool placedThisFrame);
    float strength_ = 0, duration_ = 0, left_ = 0;
    glm::vec3 offset_{0.0f};
};

class CameraSystem : public WorldSystem {
  public:
    explicit CameraSystem(World& /*world*/) {}
    Camera* Main() const;
    VirtualCamera* Active() const;  // the virtual camera driving this frame, if any
    void AfterFrame(float dt) override;

  private:
    bool PlaceMain(VirtualCamera& v);
    friend class Camera;
    friend class VirtualCamera;
    std::vector<Ref<Camera>> cameras_;  // live ones, in the order they went live
    struct Entry {
        Ref<VirtualCamera> cam;
        long order = 0;
    };
    std::vector<Entry> virtuals_;
    long nextOrder_ = 0;
};

}  // namespace dog
