#pragma once
// Explosion settings an attack object carries; the attack part keeps its own
// copy of them, so ApplyTo / Of move them across.
#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

class AttackPart;

struct BombHit {
    bool enable = false;
    TemplateRef bombEffect;
    float bombRadius = 20.0f;  // m

    void ApplyTo(AttackPart& a) const;
    static BombHit Of(const AttackPart& a);
    static void Describe(TypeBuilder<BombHit>& t);
};

}  // namespace dog
