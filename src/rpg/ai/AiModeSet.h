#pragma once
// A preset of an enemy's attack settings, kept in scene data to copy into a
// brain; it has no behaviour of its own.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct AiModeSet {
    float approachDistance = 2.0f;  // m
    float speed = 4.0f;             // m/s
    std::vector<std::string> attackAnimation = {""};
    TemplateRef bulletPrefab;
    Ref<SceneObject> attackPoint;
    float attackCast = 0.3f;   // s
    float comboDelay = 0.3f;   // s
    float attackDelay = 0.5f;  // s
    std::string attackVoice;
    static void Describe(TypeBuilder<AiModeSet>& t);
};

}  // namespace dog
