/*
 * Places the active dog at a randomly drawn point and settles whether the opening cutscene or the
 * start panel is shown. OnFirstRun acts at once on a stored flag of 1, makes the draws through
 * PlaceDog and then starts delaytoCutSceneStop, which reads the flag again after its wait.
 * PlaceDog needs GameManager::instance to be set by then, otherwise the dog stays where it is.
 */
#include "activities/Randomnly_SpawnObjects.h"

#include "front_end/GameData.h"
#include "level/GameManager.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {

namespace {
void SetActive(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* p = o.get()) p->SetActive(on);
}
}  // namespace

void Randomnly_SpawnObjects::OnFirstRun() {
    if (world().store().GetInt(keys::FreeRoamCutScene) == 1) {
        SetActive(Cutscenefreeroam, false);
        SetActive(panelinst, true);
    }
    instance = this;

    const int points = static_cast<int>(spawnPoints.size());
    if (points == 0)
        world().console().Logf(
            "Randomnly_SpawnObjects on '{}' has no spawnPoints; the dog starts where it stands",
            object().Path());
    // The points > 0 test keeps Range from being asked for an index into an empty list. An empty
    // entry places nothing, so if the last draw hits one, the dog stays where the latest valid
    // draw put it.
    for (int i = 0; points > 0 && i < numberOfObjectsToInstantiate; ++i) {
        SceneObject* point = spawnPoints[world().random().Range(0, points)].get();
        if (point) PlaceDog(*point);
    }
    // One draw used to begin one cutscene timer each; they all end in the same
    // frame to the same effect, so one does, and it runs even without a draw.
    StartSequence(delaytoCutSceneStop());
}

void Randomnly_SpawnObjects::OnDestroy() {
    // Cleared only while it still refers to this component, so destroying an older one does not
    // wipe the reference to a newer one.
    if (instance.get() == this) instance = nullptr;
}

void Randomnly_SpawnObjects::PlaceDog(SceneObject& point) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        world().console().Logf(
            "Randomnly_SpawnObjects on '{}': no GameManager; the dog is not placed",
            object().Path());
        return;
    }
    if (ActivePlayer* dog = gm->Dog(gm->activedogno))
        if (SceneObject* player = dog->Player.get()) {
            player->transform().SetPosition(point.transform().position());
            player->transform().SetRotation(point.transform().rotation());
        }
    // Recorded apart from the dog lookup above, so PlayerPos refers to the drawn point even when
    // no player object was moved.
    if (LevelData* level = gm->CurrentLevel()) level->PlayerPos = &point;
}

Sequence Randomnly_SpawnObjects::delaytoCutSceneStop() {
    co_await WaitSeconds(kCutSceneSeconds);
    SettingsStore& store = world().store();
    // With the flag at 1 the panel was already shown in OnFirstRun; returning here keeps it from
    // opening again 28.5 s into the visit.
    if (store.GetInt(keys::FreeRoamCutScene) == 1) {
        SetActive(Cutscenefreeroam, false);
        co_return;
    }
    SetActive(panelinst, true);
    SetActive(Cutscenefreeroam, false);
    // Written only after the full wait, so a first visit that ends sooner still counts as not
    // having seen the cutscene.
    store.SetInt(keys::FreeRoamCutScene, 1);
}

void Randomnly_SpawnObjects::Describe(TypeBuilder<Randomnly_SpawnObjects>& t) {
    using R = Randomnly_SpawnObjects;
    t.Field("spawnPoints", &R::spawnPoints)
        .Field("numberOfObjectsToInstantiate", &R::numberOfObjectsToInstantiate)
        .Field("Cutscenefreeroam", &R::Cutscenefreeroam)
        .Field("panelinst", &R::panelinst);
}

}  // namespace dog
