#pragma once
// The path guide: a line on the ground along the navigation mesh from this
// object to `destination`, recomputed every `recalculationTime` seconds.
// Level code, choices, the tutorial and pickups move `destination`; an empty
// one leaves the last line as it is. In "MainScene" each playable dog carries
// one, so the line starts at the dog; only the live dog's guide runs, and the
// newest created is `instance`.
#include <string_view>

#include "platform/engine/Effects.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"

namespace dog {

class NavmeshPathDraw : public Component {
  public:
    static inline Ref<NavmeshPathDraw> instance;  // set by every new guide when it is created
    static constexpr std::string_view kPathMaterial = "material/path_mat";

    Ref<SceneObject> destination;    // where the line leads; empty = no target
    bool recalculatePath = true;     // recompute periodically
    float recalculationTime = 0.1f;  // s between recomputations
    int groundLayers = ~(1 << 2);    // layer mask of the ground probes (all but "Ignore Raycast")
    Ref<LineRenderer> lr;            // the own line renderer, world-space points
    float time = 0;                  // s since the last recomputation
    bool stopped = false;            // after Stop, until the next Draw

    NavPath path;  // reused by every query; not a scene field

    void OnCreate() override;
    void OnFirstRun() override;  // the first Draw
    void OnDestroy() override;
    void OnFrame() override;

    void Draw();
    void UpdateDestination(SceneObject* des);
    void Stop();

    static void Describe(TypeBuilder<NavmeshPathDraw>& t);

  private:
    glm::vec3 Grounded(glm::vec3 p);
};

}  // namespace dog
