#pragma once
// What the six mood indicators share: reading the input-manager button
// "Fire1" (not the touch button of the same name that bites) and switching
// their optional effect pieces. Every reference may be empty.
#include "platform/engine/Audio.h"
#include "platform/engine/Effects.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace dog::emote {

struct Fire1 {
    ButtonHandle button;
    void Resolve(World& w) { button = w.System<Input>().Button("Fire1"); }
    bool Down(World& w) const { return w.System<Input>().GetButtonDown(button); }
    bool Up(World& w) const { return w.System<Input>().GetButtonUp(button); }
};

inline void Show(const Ref<SceneObject>& fx, bool on) {
    if (SceneObject* o = fx.get()) o->SetActive(on);
}
inline void Play(const Ref<ParticleSystem>& p) {
    if (ParticleSystem* s = p.get()) s->Play();
}
inline void Stop(const Ref<ParticleSystem>& p) {
    if (ParticleSystem* s = p.get()) s->Stop();
}
inline void Play(const Ref<AudioSource>& a) {
    if (AudioSource* s = a.get()) s->Play();
}
inline void Stop(const Ref<AudioSource>& a) {
    if (AudioSource* s = a.get()) s->Stop();
}

}  // namespace dog::emote
