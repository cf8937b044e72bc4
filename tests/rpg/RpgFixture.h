#pragma once
// A small town for the action layer's tests: a player carrying the toolkit's
// pieces, a quest database and helpers to walk, press keys and read events.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/engine/Input.h"
#include "platform/rpg_toolkit/Inventory.h"
#include "platform/rpg_toolkit/QuestLog.h"
#include "platform/rpg_toolkit/RpgGlobals.h"
#include "platform/rpg_toolkit/ScriptedEvent.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog::test {

// Quest 1: finish 1, rewards 50 cash, 10 exp, item 7. Quest 2: finish 2. Quest 3: finish 1.
inline json QuestDb() {
    json q = json::array();
    q.push_back({{"questId", 1},
                 {"questName", "Lost ball"},
                 {"description", "Find the ball"},
                 {"finishProgress", 1},
                 {"rewardCash", 50},
                 {"rewardExp", 10},
                 {"rewardItemId", {7}}});
    q.push_back({{"questId", 2}, {"questName", "Fountain"}, {"finishProgress", 2}});
    q.push_back({{"questId", 3}, {"questName", "Letter"}, {"finishProgress", 1}});
    for (int id = 4; id <= 8; ++id)
        q.push_back(
            {{"questId", id}, {"questName", "Q" + std::to_string(id)}, {"finishProgress", 1}});
    return Obj("DB", {}, {{{"type", "QuestData"}, {"questData", q}}});
}

// The player far from everything, with log, bag, status and prompt.
inline json Player(int slots = 10) {
    json o = Obj("Player", {0, 0, -30},
                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "SphereCollider"}, {"radius", 0.4}},
                  {{"type", "QuestLog"},
                   {"questDataBase", Ref_("DB")},
                   {"questSlot", std::vector<int>(slots, 0)}},
                  {{"type", "Inventory"}},
                  {{"type", "CharacterStatus"}},
                  {{"type", "InteractionPrompt"}}});
    o["tag"] = "Player";
    return o;
}

// A scripted event that holds for `seconds` (0: ends at once).
inline json Event(const std::string& id, float seconds = 0.0f, json extra = json::object()) {
    json e = {{"type", "ScriptedEvent"}};
    if (seconds > 0) e["steps"] = json::array({{{"kind", "Wait"}, {"seconds", seconds}}});
    for (auto& [k, v] : extra.items()) e[k] = v;
    return Obj(id, {}, {e});
}

class RpgTest : public ::testing::Test {
  protected:
    TestWorld tw;
    void SetUp() override { RpgGlobals::Reset(); }
    void TearDown() override { RpgGlobals::Reset(); }

    void Load(json objects) {
        tw.Load(json{{"objects", std::move(objects)}}.dump());
        tw.Step();
    }
    void Press(const char* key = "e") {
        auto& in = tw.world.System<Input>();
        in.SetKey(key, true);
        tw.Step();
        in.SetKey(key, false);
        tw.Step();
    }
    void PlayerTo(glm::vec3 p) {
        tw.Obj("Player").transform().SetPosition(p);
        tw.Step(3);
    }
    QuestLog& Log() { return tw.Get<QuestLog>("Player"); }
    Inventory& Bag() { return tw.Get<Inventory>("Player"); }
    int Runs(const char* event) { return tw.Get<ScriptedEvent>(event).runCount; }
};

}  // namespace dog::test
