#pragma once
// A bone lying in the world: the player's dog picks it up by touching it,
// for 20 coins ("TotalScore"). The bone and its glow go, the pick-up effect
// shows, the bone's root is destroyed 3 s later; it pays once.
#include "platform/engine/TypeRegistry.h"

namespace dog {

class BoneParticle : public Component {
  public:
    static constexpr int kCoins = 20;
    static constexpr double kRemoveAfter = 3;  // s from pick-up to the root's destruction

    Ref<SceneObject> glow;        // hidden at pick-up
    Ref<SceneObject> Mainparent;  // the bone's root; destroyed kRemoveAfter after pick-up
    Ref<SceneObject> Bone;        // the model; hidden at pick-up
    Ref<SceneObject> BoneEffect;  // shown at pick-up

    bool collected() const { return collected_; }

    void OnVolumeEnter(Collider& other) override;

    static void Describe(TypeBuilder<BoneParticle>& t);

  private:
    bool collected_ = false;
};

}  // namespace dog
