/*
 * Closes the horizontal gap to the master a little each frame, keeping no state in between, so a
 * moved or replaced master is followed at once.
 */
#include "platform/rpg_toolkit/AllyBrain.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace dog {

void AllyBrain::OnFrame() {
    if (!master) return;
    Transform& self = transform();
    glm::vec3 to = master->transform().position() - self.position();
    to.y = 0.0f;
    const float gap = glm::length(to);
    // The tiny-gap test keeps the division below from dividing by zero when followDistance is 0.
    if (gap <= followDistance || gap < 1e-4f) return;
    const glm::vec3 dir = to / gap;
    // Capped at the distance left, so a long frame cannot overshoot: at 2.3 m with followDistance
    // 2, the step is at most 0.3 m.
    const float step = std::min(speed * world().time().deltaTime(), gap - followDistance);
    self.SetPosition(self.position() + dir * step);
    self.SetRotation(LookRotation(dir, {0, 1, 0}));
}

void AllyBrain::Describe(TypeBuilder<AllyBrain>& t) {
    using A = AllyBrain;
    t.Field("master", &A::master)
        .Field("followDistance", &A::followDistance)
        .Field("speed", &A::speed);
}

}  // namespace dog
