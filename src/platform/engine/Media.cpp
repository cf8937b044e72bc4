/*
 * Ties each media type to the string name it goes by in the registry, in groups for animation,
 * cutscenes, and then audio, effects and cameras. A component's records and enums are registered
 * beside it, ahead of the component itself.
 */
#include "platform/engine/Media.h"

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Cutscene.h"
#include "platform/engine/Effects.h"
#include "platform/engine/LegacyAnimation.h"
#include "platform/engine/PoseRig.h"

namespace dog {

void RegisterMedia(TypeRegistry& reg) {
    reg.Register<AnimationEvent>("AnimationEvent");
    reg.Register<AnimatorState>("AnimatorState");
    // Each string is paired with its enumerator by hand, so a new enumerator has no name in the
    // registry until it is added to this list.
    reg.Enum<AnimatorCondition>("AnimatorCondition", {{"Always", AnimatorCondition::Always},
                                                      {"IfTrue", AnimatorCondition::IfTrue},
                                                      {"IfFalse", AnimatorCondition::IfFalse},
                                                      {"Trigger", AnimatorCondition::Trigger},
                                                      {"Greater", AnimatorCondition::Greater},
                                                      {"Less", AnimatorCondition::Less}});
    reg.Register<AnimatorTransition>("AnimatorTransition");
    reg.Register<Animator>("Animator");
    // The pose types and their two enums are listed in PoseRig.cpp, next to the code that uses
    // them; a new motion or curve is named there.
    RegisterPoseRig(reg);

    // `LegacyAnimation::clips` is a list of these, so the record is registered as well as the
    // component.
    reg.Register<LegacyClip>("LegacyClip");
    reg.Register<LegacyAnimation>("LegacyAnimation");

    reg.Register<CutsceneSignal>("CutsceneSignal");
    reg.Enum<AfterPlay>("AfterPlay", {{"LeaveAsIs", AfterPlay::LeaveAsIs},
                                      {"Active", AfterPlay::Active},
                                      {"Inactive", AfterPlay::Inactive},
                                      {"Revert", AfterPlay::Revert}});
    reg.Register<ActivationTrack>("ActivationTrack");
    reg.Register<Cutscene>("Cutscene");

    reg.Register<AudioSource>("AudioSource");
    reg.Register<ParticleSystem>("ParticleSystem");
    reg.Register<LineRenderer>("LineRenderer");
    reg.Register<Camera>("Camera");
    reg.Register<VirtualCamera>("VirtualCamera");
    reg.Register<CameraShake>("CameraShake");
}

}  // namespace dog
