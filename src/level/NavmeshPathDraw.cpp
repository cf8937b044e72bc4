#include "level/NavmeshPathDraw.h"

#include "platform/engine/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace dog {

void NavmeshPathDraw::OnCreate() {
    instance = this;
    lr = GetComponent<LineRenderer>();
    if (LineRenderer* line = lr.get()) {
        line->useWorldSpace = true;
        // The material is only named here; the window resolves it and draws
        // the line plain if it has no such asset.
        if (line->material.empty()) line->material = std::string(kPathMaterial);
    } else {
        world().console().Logf(
            "NavmeshPathDraw on '{}' has no LineRenderer; the path is computed but not drawn",
            object().Path());
    }
    path.Clear();
}

// The first line waits for the first run: at creation the scene's colliders
// are not in the physics world yet, so the ground probes would find nothing.
void NavmeshPathDraw::OnFirstRun() {
    Draw();
}

void NavmeshPathDraw::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void NavmeshPathDraw::OnFrame() {
    if (!recalculatePath) return;
    if (!stopped) time += world().time().deltaTime();
    if (time >= recalculationTime && !stopped) {
        time = 0;
        Draw();
    }
}

// The height of the pivot of the ground object straight below `p`, not of the
// point hit: the line lies at the ground's own level, kerbs and slopes aside.
glm::vec3 NavmeshPathDraw::Grounded(glm::vec3 p) {
    RaycastHit hit;
    // Triggers are no ground: goal volumes and pickups must not lift the line.
    if (world().System<PhysicsWorld>().Raycast(p, {0, -1, 0}, kUnlimited, groundLayers, hit,
                                               false) &&
        hit.collider)
        p.y = hit.collider->object().transform().position().y;
    return p;
}

void NavmeshPathDraw::Draw() {
    SceneObject* des = destination.get();
    if (!des) return;  // keep whatever was drawn last
    stopped = false;
    glm::vec3 end = Grounded(des->transform().position());
    glm::vec3 origin = Grounded(transform().position());
    world().System<NavMesh>().CalculatePath(origin, end, path);
    // A partial path draws what it has, a failed one nothing.
    if (LineRenderer* line = lr.get())
        line->positions.assign(path.corners.begin(), path.corners.end());
}

void NavmeshPathDraw::UpdateDestination(SceneObject* des) {
    destination = des;
}

void NavmeshPathDraw::Stop() {
    stopped = true;
    if (LineRenderer* line = lr.get()) line->SetPositionCount(0);
}

void NavmeshPathDraw::Describe(TypeBuilder<NavmeshPathDraw>& t) {
    using N = NavmeshPathDraw;
    t.Field("destination", &N::destination)
        .Field("recalculatePath", &N::recalculatePath)
        .Field("recalculationTime", &N::recalculationTime)
        .Field("groundLayers", &N::groundLayers)
        .Field("lr", &N::lr)
        .Field("time", &N::time)
        .Field("stopped", &N::stopped)
        .Op("Draw", &N::Draw)
        .Op("UpdateDestination", &N::UpdateDestination)
        .Op("Stop", &N::Stop);
}

}  // namespace dog
