// Combat in the free-roam town: 100 angry dogs (half of them around the
// player's dog, chasing and biting it; half wandering the streets) and 200
// projectiles in flight, on the shipped MainScene and its town mesh. Each
// iteration is one frame; the goal is under 1 ms.
#include <benchmark/benchmark.h>

#include "ShippedTown.h"

#include <cstdlib>
#include <random>

#include "app/Registration.h"
#include "front_end/GameData.h"
#include "platform/engine/Console.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rpg_toolkit/AttackPart.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "rpg/ai/AiNavMesh.h"
#include "rpg/combat/BulletShotC.h"

namespace dog {
namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_TownCombatFrame(benchmark::State& state) {
    ShippedTown town;
    if (!town.Load(state)) return;
    World& world = town.world;
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    // The dog stands its ground for the whole run.
    SceneObject* dog = nullptr;
    for (SceneObject* p : world.FindAllWithTag("Player"))
        if (auto* s = p->GetComponent<CharacterStatus>(); s && p->activeInHierarchy()) {
            s->immortal = true;
            dog = p;
        }
    if (!dog) {
        state.SkipWithError("no live player dog");
        return;
    }
    TemplateRef angry{"AngryDog", town.lib.Template(world, "AngryDog")};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto& mesh = world.System<NavMesh>();
    const glm::vec3 home = dog->transform().position();
    for (int i = 0; i < 100; ++i) {
        // Half within reach of the dog's scent, half across the town.
        const float spread = i < 50 ? 10.0f : 90.0f;
        glm::vec3 at = home + glm::vec3(u(rng) * spread, 0, u(rng) * spread);
        if (!mesh.SamplePosition(at + glm::vec3(0, 0.5f, 0), 3.0f, at)) at = home;
        world.Instantiate(angry, at, glm::quat(1, 0, 0, 0));
    }
    // Bolts that fly for the whole run, far from anything they could hit.
    for (int i = 0; i < 200; ++i) {
        SceneObject& b = world.CreateObject("Bolt");
        b.transform().localPosition = home + glm::vec3(u(rng) * 60, 20 + u(rng) * 5, u(rng) * 60);
        b.transform().SetEulerAngles({0, u(rng) * 180, 0});
        auto& body = b.AddComponent<Rigidbody>();
        body.useGravity = false;
        auto& sphere = b.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
        b.AddComponent<AttackPart>().shooterTag = "Enemy";
        auto& shot = b.AddComponent<BulletShotC>();
        shot.Speed = 2;
        shot.duration = 1e6f;
    }
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    int chasing = 0, enemies = 0;
    for (SceneObject* e : world.FindAllWithTag("Enemy"))
        if (auto* ai = e->GetComponent<AiNavMesh>()) {
            ++enemies;
            chasing += ai->followState != AiNavMesh::AIState::Idle;
        }
    state.counters["enemies"] = enemies;
    state.counters["chasing"] = chasing;
}
BENCHMARK(BM_TownCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dog
