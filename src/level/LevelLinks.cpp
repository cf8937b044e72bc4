#include "level/LevelLinks.h"

#include <nlohmann/json.hpp>

#include "level/NavmeshPathDraw.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/locomotion/AnimalController.h"
#include "platform/locomotion/AnimalInput.h"
#include "platform/physics/Rigidbody.h"

namespace dog::links {

namespace {

bool CallOn(World& world, std::string_view type, std::string_view op, const Value& arg,
            std::string_view lost) {
    if (Component* c = Find(world, type)) return world.CallOp(*c, op, arg);
    world.console().Logf("no {} in the scene; {}", type, lost);
    return false;
}

// Sets a field through the registry, as a scene file would.
bool SetField(Component& c, std::string_view field, const json& value) {
    const FieldInfo* f = c.type().Field(field);
    if (!f) {
        c.world().console().Logf("{} on '{}' has no field {}", c.type().name, c.object().Path(),
                                 field);
        return false;
    }
    LoadContext ctx(c.world().registry(), "run time");
    try {
        f->read(c.type().fromComponent(&c), value, ctx);
        return true;
    } catch (const std::exception& e) {
        c.world().console().Logf("{}.{} on '{}' was not set: {}", c.type().name, field,
                                 c.object().Path(), e.what());
        return false;
    }
}

template <class T>
T* DogPart(SceneObject& dog, std::string_view type, std::string_view lost) {
    T* c = dog.GetComponent<T>();
    if (!c) dog.world().console().Logf("dog '{}' has no {}; {}", dog.Path(), type, lost);
    return c;
}

}  // namespace

Component* Find(World& world, std::string_view type) {
    const TypeInfo* info = world.registry().Find(type);
    if (!info || !info->isComponent) return nullptr;
    auto live = world.FindComponents(*info, false);
    if (!live.empty()) return live.front();
    auto all = world.FindComponents(*info, true);
    return all.empty() ? nullptr : all.front();
}

void AimPathGuide(World& world, SceneObject* destination) {
    if (NavmeshPathDraw* guide = NavmeshPathDraw::instance.get())
        guide->UpdateDestination(destination);
    else
        world.console().Log("no NavmeshPathDraw in the scene; the path guide is not aimed");
}

void EnableLocomotion(SceneObject& dog) {
    if (auto* c = DogPart<AnimalController>(dog, "AnimalController", "it will not move"))
        c->SetEnabled(true);
    if (auto* c = DogPart<AnimalInput>(dog, "AnimalInput", "it will not follow the controls"))
        c->SetEnabled(true);
}

void SetLockMovement(SceneObject& dog, bool locked) {
    if (auto* c = DogPart<AnimalController>(dog, "AnimalController",
                                            "its movement lock is left as it is"))
        c->LockMovement = locked;
}

void ClearConstraints(SceneObject& dog) {
    if (Rigidbody* rb = dog.GetComponent<Rigidbody>()) rb->constraints = kFreezeNone;
}

void CloseDogOffer(World& world) {
    CallOn(world, "DogChangeReward", "closePanel", {}, "the dog-switch panel is not closed");
}

void RemoveDogOffer(World& world) {
    CallOn(world, "DogChangeReward", "Des", {}, "the dog-switch offer stays");
}

void AllowGameplayBanner(World& world) {
    if (Component* c = Find(world, "BannerAd_Show_Hide"))
        SetField(*c, "firstbanner", true);
    else
        world.console().Log(
            "no BannerAd_Show_Hide in the scene; the gameplay banner flag is not set");
}

}  // namespace dog::links
