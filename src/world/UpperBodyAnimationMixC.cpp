/*
 * Converts the bone's scene path into one relative to the model and adds it as a mixing transform
 * to the listed clips. If the animation or the bone is missing, it logs and leaves the clips
 * unchanged.
 */
#include "world/UpperBodyAnimationMixC.h"

#include "platform/engine/Console.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/World.h"

namespace dog {

void UpperBodyAnimationMixC::OnFirstRun() {
    SceneObject* model = mainModel.get();
    auto* anim = model ? model->GetComponent<LegacyAnimation>() : nullptr;
    SceneObject* bone = upperBody.get();
    if (!anim || !bone) {
        world().console().Logf(
            "UpperBodyAnimationMixC on '{}' needs a mainModel with a LegacyAnimation and an "
            "upperBody; the clips play on the whole body",
            object().Path());
        return;
    }
    // Mixing paths are relative to the model, as the animation addresses its bones.
    std::string modelPath = model->Path(), bonePath = bone->Path();
    // Model "Hero" and bone "Hero/Hips/Spine" give "Hips/Spine". The added slash keeps
    // "Hero2/Hips" from matching, and a bone outside the model keeps its full path.
    if (bonePath.starts_with(modelPath + "/")) bonePath.erase(0, modelPath.size() + 1);
    for (const std::string& clip : animationFile) {
        if (clip.empty()) break;
        anim->AddMixingTransform(clip, bonePath);
    }
}

}  // namespace dog
