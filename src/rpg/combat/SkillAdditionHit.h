#pragma once
// One extra hit of a multi-hit skill: what to spawn, which clip and animator
// trigger to play, how long the cast takes and the pause before the next hit.
#include <string>

#include "platform/engine/Codecs.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

struct SkillAdditionHit {
    TemplateRef skillPrefab;
    std::string skillAnimation;  // clip name
    std::string mecanimTriggerName;
    float castTime = 0.5f;    // s
    float skillDelay = 0.3f;  // s
    std::string soundEffect;  // audio clip name

    static void Describe(TypeBuilder<SkillAdditionHit>& t);
};

}  // namespace dog
