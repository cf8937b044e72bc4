#include "activities/BoneParticle.h"

#include "front_end/GameData.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/physics/Collider.h"

namespace dog {

namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

void BoneParticle::OnVolumeEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    // Switching the box collider off ends its contacts, but a dog with two
    // colliders can enter twice in one step, and a bone may lack the box:
    // the flag makes it pay once whatever the colliders are.
    if (collected_) return;
    collected_ = true;
    SetActive(Bone, false);
    SetActive(glow, false);
    SetActive(BoneEffect, true);
    if (SceneObject* root = Mainparent.get()) world().Destroy(root, kRemoveAfter);
    GameData::GrantCoins(world().store(), kCoins);
    if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void BoneParticle::Describe(TypeBuilder<BoneParticle>& t) {
    t.Field("glow", &BoneParticle::glow)
        .Field("Mainparent", &BoneParticle::Mainparent)
        .Field("Bone", &BoneParticle::Bone)
        .Field("BoneEffect", &BoneParticle::BoneEffect);
}

}  // namespace dog
