/*
 * Tracks the enabled cameras and virtual cameras and poses the main camera once per frame. Camera
 * and VirtualCamera enter and leave the CameraSystem lists in OnEnable and OnDisable. AfterFrame
 * drops dead handles, picks the winning virtual camera, places the main camera from it and applies
 * the shake last, because the shake has to know whether a new position was just written.
 * CameraShake remembers the offset it added, so that it can take it out again.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>

namespace dog {

// ------------------------------------------------------------------ camera --

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("clearColor", &Camera::clearColor)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("viewport", &Camera::viewport);
}

Camera* Camera::main(World& world) {
    auto* sys = world.FindSystem<CameraSystem>();
    return sys ? sys->Main() : nullptr;
}

void Camera::OnEnable() {
    world().System<CameraSystem>().cameras_.emplace_back(this);
}

void Camera::OnDisable() {
    // Entries whose camera is already gone are swept out along with this one.
    if (auto* sys = world().FindSystem<CameraSystem>())
        std::erase_if(sys->cameras_, [&](const Ref<Camera>& c) { return !c || c.get() == this; });
}

// ---------------------------------------------------------- virtual camera --

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("offset", &VirtualCamera::offset)
        .Property("fieldOfView", &VirtualCamera::fieldOfView, &VirtualCamera::SetFieldOfView)
        .Op("SetFieldOfView", &VirtualCamera::SetFieldOfView);
}

void VirtualCamera::SetFieldOfView(float degrees) {
    // The finite check comes first because clamp would let a NaN through. 200 becomes 179; NaN or
    // infinity becomes 60.
    fov_ = std::isfinite(degrees) ? std::clamp(degrees, 1.0f, 179.0f) : 60.0f;
}

void VirtualCamera::OnEnable() {
    auto& sys = world().System<CameraSystem>();
    // Enabling again takes a new, higher order number, which is what lets the latest enabled
    // camera win a tie in Active.
    sys.virtuals_.push_back({Ref<VirtualCamera>(this), ++sys.nextOrder_});
}

void VirtualCamera::OnDisable() {
    if (auto* sys = world().FindSystem<CameraSystem>())
        std::erase_if(sys->virtuals_,
                      [&](const CameraSystem::Entry& e) { return !e.cam || e.cam.get() == this; });
}

// ------------------------------------------------------------------ system --

Camera* CameraSystem::Main() const {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    // One pass keeps two candidates: the deepest camera overall and the deepest tagged one. A
    // tagged camera at depth 0 beats an untagged one at depth 5. The strict comparison leaves
    // equal depths to the camera enabled first.
    for (auto& ref : cameras_) {
        Camera* c = ref.get();
        if (!c || !c->live() || c->viewport.get()) continue;  // an inset is never the main view
        if (!any || c->depth > any->depth) any = c;
        if (c->object().CompareTag("MainCamera") && (!tagged || c->depth > tagged->depth))
            tagged = c;
    }
    return tagged ? tagged : any;
}

VirtualCamera* CameraSystem::Active() const {
    const Entry* best = nullptr;
    for (auto& e : virtuals_) {
        VirtualCamera* v = e.cam.get();
        if (!v || !v->live()) continue;
        // Priorities 10, 10 and 5 with orders 1, 2 and 3 select the second: priority decides
        // first, and order only splits the tie.
        if (!best || v->priority > best->cam->priority ||
            (v->priority == best->cam->priority && e.order > best->order))
            best = &e;
    }
    return best ? best->cam.get() : nullptr;
}

// Runs after every OnFrame, so the rig sees where its targets ended up this
// frame. The switch between virtual cameras is a cut; there is no blend. A
// shake is laid over the placed camera last.
void CameraSystem::AfterFrame(float dt) {
    std::erase_if(cameras_, [](const Ref<Camera>& c) { return !c; });
    std::erase_if(virtuals_, [](const Entry& e) { return !e.cam; });
    VirtualCamera* v = Active();
    bool placed = v && PlaceMain(*v);
    // Only a shake on the main camera's object advances; its remaining time falls nowhere but in
    // Apply.
    if (Camera* cam = Main())
        if (auto* shake = cam->object().GetComponent<CameraShake>(); shake && shake->live())
            shake->Apply(dt, placed);
}

// Places the main camera where the rig says; false when the rig is the camera itself.
bool CameraSystem::PlaceMain(VirtualCamera& v) {
    Transform& rig = v.transform();
    glm::vec3 pos = rig.position();
    glm::quat rot = rig.rotation();
    if (SceneObject* f = v.follow.get()) {
        // Only the heading turns the offset, so a target that pitches or rolls does not swing the
        // camera up, down or sideways.
        float heading = f->transform().eulerAngles().y;
        pos = f->transform().position() + EulerDegrees({0, heading, 0}) * v.offset;
    }
    if (SceneObject* l = v.lookAt.get()) {
        glm::vec3 dir = l->transform().position() - pos;
        // Closer than 0.0001 m there is no usable direction, and normalizing a zero vector would
        // give NaN. The rig's own rotation is kept then.
        if (glm::dot(dir, dir) > 1e-8f) rot = LookRotation(glm::normalize(dir));
    }
    if (v.follow || v.lookAt) {
        rig.SetPosition(pos);
        rig.SetRotation(rot);
    }
    Camera* cam = Main();
    if (!cam || &cam->object() == &v.object()) return false;
    cam->transform().SetPosition(pos);
    cam->transform().SetRotation(rot);
    cam->fieldOfView = v.fieldOfView();
    return true;
}

// ------------------------------------------------------------------- shake --

void CameraShake::Describe(TypeBuilder<CameraShake>& /*t*/) {}

// Compares the new strength with what is left of the running shake. Strength 0.5 over 2 s has
// faded to 0.25 after 1 s: a new 0.2 is ignored, a 0.3 takes over with its own duration.
// Non-finite input or a duration of zero or less changes nothing, which also keeps the divisions
// by duration_ valid.
void CameraShake::Shake(float strength, float duration) {
    if (!std::isfinite(strength) || !std::isfinite(duration) || duration <= 0) return;
    // A stronger shake replaces a fading one; a weaker one never cuts a strong one short.
    if (left_ > 0 && std::abs(strength) < strength_ * (left_ / duration_)) return;
    strength_ = std::abs(strength);
    duration_ = duration;
    left_ = duration;
}

void CameraShake::Apply(float dt, bool placedThisFrame) {
    Transform& t = transform();
    // A camera nobody placed this frame still carries last frame's offset.
    glm::vec3 base = t.position() - (placedThisFrame ? glm::vec3(0.0f) : offset_);
    offset_ = glm::vec3(0.0f);
    if (left_ > 0) {
        float fade = left_ / duration_;
        Random& r = world().random();
        glm::vec3 dir(r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f), r.Range(-1.0f, 1.0f));
        // The limit holds per axis: strength 0.4 with a quarter of the duration left moves each
        // axis by at most 0.1 m.
        offset_ = dir * (strength_ * fade);
        left_ = std::max(0.0f, left_ - dt);
    }
    // Runs even after the shake has ended; offset_ is zero then, so this write puts the camera
    // back on its base position.
    t.SetPosition(base + offset_);
}

void CameraShake::OnDisable() {
    // Without this the last offset would stay in the transform for good. Clearing left_ means
    // enabling again does not resume the old shake.
    transform().SetPosition(transform().position() - offset_);
    offset_ = glm::vec3(0.0f);
    left_ = 0;
}

}  // namespace dog
