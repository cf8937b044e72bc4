/*
 * Shows the game-over menu after a delay and, on Retry, rebuilds the player from the settings
 * store. OnFirstRun schedules ShowMenu, which opens the canvas or sets menu_ for OnGui; either
 * menu leads to LoadData or QuitGame. LoadData creates the player first, then fills its status,
 * bag, quests and skills through StoredValues, which checks each value's type and range before it
 * is used. The component's object is destroyed once the restore is over.
 */
#include "rpg/stats/GameOverC.h"

#include <cmath>
#include <limits>

#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"
#include "platform/rpg_toolkit/CharacterStatus.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/OrbitCamera.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/SkillWindow.h"

namespace dog {
namespace {

constexpr int kMaxListSize = 1000;  // more entries than any table holds is a damaged store
// Inclusive and applied to the absolute value, so -100000 passes and -100001 is refused.
constexpr float kMaxCoordinate = 1e5f;

// Reads the restore keys; anything unusable comes back as the absent value.
struct StoredValues {
    World& world;

    // Only logs; each caller returns its own default afterwards.
    void Refuse(std::string_view key, std::string_view why) const {
        world.console().Logf("game over: stored '{}' {}; restored as its default", key, why);
    }
    // A missing key gives 0 without a log line, while a wrong type or range gives 0 with one. Both
    // bounds are inclusive and lo defaults to 0, so a stored -3 comes back as 0.
    int Int(const std::string& key, int lo = 0, int hi = std::numeric_limits<int>::max()) const {
        SettingsStore& store = world.store();
        auto type = store.TypeOf(key);
        if (!type) return 0;
        if (*type != StoreType::Int) {
            Refuse(key, "is not a whole number");
            return 0;
        }
        const int v = store.GetInt(key);
        if (v < lo || v > hi) {
            Refuse(key, "is out of range (" + std::to_string(v) + ")");
            return 0;
        }
        return v;
    }
    float Float(const std::string& key) const {
        SettingsStore& store = world.store();
        auto type = store.TypeOf(key);
        if (!type) return 0.0f;
        if (*type != StoreType::Float) {
            Refuse(key, "is not a number");
            return 0.0f;
        }
        const float v = store.GetFloat(key);
        // The finite test is needed as well as the limit: every comparison with NaN is false, so
        // NaN would pass the limit alone.
        if (!std::isfinite(v) || std::abs(v) > kMaxCoordinate) {
            Refuse(key, "is out of range");
            return 0.0f;
        }
        return v;
    }
    std::string Text(const std::string& key) const {
        SettingsStore& store = world.store();
        auto type = store.TypeOf(key);
        if (!type) return "";
        if (*type != StoreType::String) {
            Refuse(key, "is not a text");
            return "";
        }
        return store.GetString(key);
    }
    // The size is checked before anything is allocated, so a stored size of 1001 yields an empty
    // list. A size of 2 with prefix "TempQuestp" reads "TempQuestp0" and "TempQuestp1"; a missing
    // entry becomes 0 and the list keeps its length.
    std::vector<int> List(const std::string& sizeKey, const std::string& prefix) const {
        std::vector<int> out(static_cast<std::size_t>(Int(sizeKey, 0, kMaxListSize)));
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = Int(prefix + std::to_string(i));
        return out;
    }
};

}  // namespace

void GameOverC::OnFirstRun() {
    world().Invoke(
        *this, "Delay", [](Component& c) { static_cast<GameOverC&>(c).ShowMenu(); }, delay);
}

// Without a canvas the immediate-mode menu is used whatever useLegacyUi says, so there is a menu
// in either case. The cursor is freed because the buttons need it.
void GameOverC::ShowMenu() {
    if (useLegacyUi || !canVasUI)
        menu_ = true;
    else
        canVasUI->SetActive(true);
    auto& input = world().System<Input>();
    input.SetCursorLocked(false);
    input.SetCursorVisible(true);
}

void GameOverC::OnGui(ImmediateGui& gui) {
    if (!menu_) return;
    const int w = static_cast<int>(gui.screenSize().x), h = static_cast<int>(gui.screenSize().y);
    auto r = [](int x, int y, int rw, int rh) {
        return Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(rw),
                    static_cast<float>(rh)};
    };
    // Positions are offsets from the screen's centre: at 800 by 600 the box starts at (300, 180),
    // Retry at (320, 220) and Quit Game at (320, 280).
    gui.Box(r(w / 2 - 100, h / 2 - 120, 200, 160), "Game Over");
    if (gui.Button(r(w / 2 - 80, h / 2 - 80, 160, 40), "Retry")) LoadData();
    if (gui.Button(r(w / 2 - 80, h / 2 - 20, 160, 40), "Quit Game")) QuitGame();
}

// Closes both kinds of menu before anything else, so they are gone on the early return too.
void GameOverC::LoadData() {
    if (canVasUI) world().Destroy(canVasUI.get());
    menu_ = false;
    oldPlayer_ = world().FindWithTag("Player");
    // A player already in the scene wins over the stored one. The error is logged only if there is
    // neither a player nor a template, but both cases end this object.
    if (oldPlayer_ || !player) {
        if (!player && !oldPlayer_)
            world().console().Errorf("'{}': GameOverC has no player to restore", object().Path());
        world().Destroy(&object());
        return;
    }
    const StoredValues stored{world()};
    // The height is raised by 0.2, so a stored y of 3.0 places the player at 3.2. With no stored
    // position the player appears at (0, 0.2, 0).
    lastPosition_ = {stored.Float("PlayerX"), stored.Float("PlayerY") + 0.2f,
                     stored.Float("PlayerZ")};
    SceneObject& p = world().Instantiate(player, lastPosition_, transform().rotation());

    // Each assignment replaces the template's value, even when the key is missing and 0 is read.
    // Health and mana have no key of their own here: they take the stored maximum, so the player
    // returns with both full.
    if (auto* s = p.GetComponentInChildren<CharacterStatus>()) {
        s->level = stored.Int("TempPlayerLevel");
        s->characterId = stored.Int("TempID");
        s->characterName = stored.Text("TempName");
        s->atk = stored.Int("TempPlayerATK");
        s->def = stored.Int("TempPlayerDEF");
        s->matk = stored.Int("TempPlayerMATK");
        s->mdef = stored.Int("TempPlayerMDEF");
        s->exp = stored.Int("TempPlayerEXP");
        s->maxExp = stored.Int("TempPlayerMaxEXP");
        s->maxHealth = s->health = stored.Int("TempPlayerMaxHP");
        s->maxMana = s->mana = stored.Int("TempPlayerMaxMP");
        s->statusPoint = stored.Int("TempPlayerSTP");
        s->skillPoint = stored.Int("TempPlayerSKP");
    }

    mainCam_ = world().FindWithTag("MainCamera");
    if (mainCam_)
        if (auto* orbit = mainCam_->GetComponent<OrbitCamera>()) orbit->target = &p;

    if (auto* bag = Inventory::Of(p)) {
        bag->cash = stored.Int("TempCash");
        // The loop below indexes both lists by the slot count, so the quantities are first brought
        // to the same length. The bag keeps its own number of slots; stored items beyond it are
        // not read.
        bag->itemQuantity.resize(bag->itemSlot.size(), 0);
        for (std::size_t i = 0; i < bag->itemSlot.size(); ++i) {
            bag->itemSlot[i] = stored.Int("TempItem" + std::to_string(i));
            bag->itemQuantity[i] = stored.Int("TempItemQty" + std::to_string(i));
        }
        for (std::size_t i = 0; i < bag->equipment.size(); ++i)
            bag->equipment[i] = stored.Int("TempEquipm" + std::to_string(i));
        // Cleared rather than restored directly like the other worn ids: the weapon goes through
        // EquipItem below, or its model is removed when the stored id is 0. The second argument
        // lies past the end of the equipment list, 13 for a list of 8, so it matches no bag slot.
        bag->weaponEquip = 0;
        bag->subWeaponEquip = stored.Int("TempSubEquip");
        bag->armorEquip = stored.Int("TempArmoEquip");
        bag->accessoryEquip = stored.Int("TempAccEquip");
        if (const int weapon = stored.Int("TempWeaEquip"); weapon != 0)
            bag->EquipItem(weapon, static_cast<int>(bag->equipment.size()) + 5);
        else
            bag->RemoveWeaponModel();
    }

    // Undoes what ShowMenu did to the cursor.
    auto& input = world().System<Input>();
    input.SetCursorLocked(true);
    input.SetCursorVisible(false);
    if (SceneObject* minimap = world().FindWithTag("Minimap"))
        if (auto* cam = minimap->GetComponentInChildren<OrbitCamera>()) cam->target = &p;

    // These lists take their length from the store, whereas the skill lists below keep the length
    // they have and read one key per entry.
    if (auto* log = QuestLog::Of(p)) {
        log->questProgress = stored.List("TempQuestSize", "TempQuestp");
        log->questSlot = stored.List("TempQuestSlotSize", "TempQuestslot");
    }
    if (auto* skills = p.GetComponentInChildren<SkillWindow>(true)) {
        for (std::size_t i = 0; i < skills->skill.size(); ++i)
            skills->skill[i] = stored.Int("TempSkill" + std::to_string(i));
        for (std::size_t i = 0; i < skills->skillListSlot.size(); ++i)
            skills->skillListSlot[i] = stored.Int("TempSkillList" + std::to_string(i));
        // Must follow both loops, since it works on the skill window they have just filled.
        skills->AssignAllSkill();
    }
    // Comes last because the steps above still use this component's members and transform.
    world().Destroy(&object());
}

// Drops the canvas and the main camera before asking for the title scene; the player's stored
// values are left alone.
void GameOverC::QuitGame() {
    if (canVasUI) world().Destroy(canVasUI.get());
    if (SceneObject* cam = world().FindWithTag("MainCamera")) world().Destroy(cam);
    world().LoadScene("Title");
}

// The two Op names let a canvas button call these methods; ShowMenu is not offered, as the timer
// runs it.
void GameOverC::Describe(TypeBuilder<GameOverC>& t) {
    using G = GameOverC;
    t.Field("delay", &G::delay)
        .Field("player", &G::player)
        .Field("useLegacyUi", &G::useLegacyUi)
        .Field("canVasUI", &G::canVasUI)
        .Op("LoadData", &G::LoadData)
        .Op("QuitGame", &G::QuitGame);
}

}  // namespace dog
