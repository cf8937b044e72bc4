// Bones and the gift box met by the player's dog, and the two small
// components that react to their object being switched.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>

#include "activities/BoneParticle.h"
#include "front_end/GameData.h"
#include "level/NavmeshPathDraw.h"
#include "platform/engine/Animator.h"
#include "platform/physics/Collider.h"
#include "support/SceneJson.h"
#include "support/TestWorld.h"

namespace dog {
namespace {

using namespace dog::test;

using nlohmann::json;

// The player's dog: a kinematic body with a second collider on a child, so
// one touch can be two contacts.
json Dog(glm::vec3 pos = {0, 0, -10}) {
    json head = Obj("Head", {0, 0, 0.3f}, {{{"type", "SphereCollider"}, {"radius", 0.3}}});
    head["tag"] = "Player";
    json o = Obj("Dog", pos,
                 {{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                  {{"type", "SphereCollider"}, {"radius", 0.4}}},
                 true, {head});
    o["tag"] = "Player";
    return o;
}

// Root B<i> with the trigger, the model, the glow and the (hidden) effect.
json BoneAt(int i, glm::vec3 pos) {
    std::string B = "B" + std::to_string(i);
    json pickup = Obj(B + "Pick", {},
                      {BoxTrigger(),
                       {{"type", "BoneParticle"},
                        {"glow", Ref_(B + "Glow")},
                        {"Mainparent", Ref_(B)},
                        {"Bone", Ref_(B + "Model")},
                        {"BoneEffect", Ref_(B + "Effect")}}});
    return Obj(B, pos, {}, true,
               {pickup, Obj(B + "Model"), Obj(B + "Glow"), Obj(B + "Effect", {}, {}, false)});
}

class Pickups : public ::testing::Test {
  protected:
    test::TestWorld tw;
    void Load(json objects) {
        tw.Load(json{{"objects", std::move(objects)}}.dump());
        tw.Step();
    }
    void DogTo(glm::vec3 p) {
        tw.Obj("Dog").transform().SetPosition(p);
        tw.Step(3);
    }
    int Coins() { return tw.store.GetInt(keys::TotalScore); }
    bool Active(const char* path) { return tw.Obj(path).activeSelf(); }
};

TEST_F(Pickups, TwoBonesGiveFortyCoinsAndACollectedBoneNothing) {
    tw.store.SetInt(keys::TotalScore, 100);
    Load({Dog(), BoneAt(1, {0, 0, 0}), BoneAt(2, {5, 0, 0})});
    DogTo({0, 0, 0});
    double picked = tw.world.time().time();  // the pick-up was in the last three frames
    EXPECT_EQ(Coins(), 120) << "one bone, however many of the dog's colliders touch it";
    EXPECT_FALSE(Active("B1/B1Model"));
    EXPECT_FALSE(Active("B1/B1Glow"));
    EXPECT_TRUE(Active("B1/B1Effect"));
    EXPECT_FALSE(tw.Obj("B1/B1Pick").GetComponent<BoxCollider>()->enabled());

    DogTo({5, 0, 0});
    EXPECT_EQ(Coins(), 140);
    DogTo({0, 0, 0});  // back where the first bone lay, its root not yet gone
    EXPECT_EQ(Coins(), 140);

    // Gone 3 s after the pick-up; nothing there to pick up any more.
    tw.StepSeconds(picked + 2.9 - tw.world.time().time());
    EXPECT_NE(tw.world.FindByPath("B1"), nullptr);
    tw.StepSeconds(0.15);
    EXPECT_EQ(tw.world.FindByPath("B1"), nullptr);
    DogTo({5, 0, 0});
    EXPECT_EQ(Coins(), 140);
}

TEST_F(Pickups, BoneIgnoresOtherBodies) {
    json stranger = Dog();
    stranger["tag"] = "Untagged";
    stranger["children"][0]["tag"] = "Untagged";
    Load({stranger, BoneAt(1, {0, 0, 0})});
    DogTo({0, 0, 0});
    EXPECT_EQ(tw.store.HasKey(keys::TotalScore), false);
    EXPECT_TRUE(Active("B1/B1Model"));
}

json Guide() {
    return Obj("Guide", {}, {{{"type", "LineRenderer"}}, {{"type", "NavmeshPathDraw"}}});
}

// The gift opens, swaps its objects and leads the guide on; the coin effect
// is the animation's business and pays nothing. A second entry repeats it.
TEST_F(Pickups, GiftBoxOpensSwapsAndLeadsTheGuideOn) {
    json gift = Obj("Gift", {0, 0, 0},
                    {BoxTrigger(),
                     {{"type", "Animator"}, {"enabled", false}},
                     {{"type", "GiftBox"},
                      {"OffObject", Ref_("Closed")},
                      {"OnObject", Ref_("Opened")},
                      {"CoinsEffect", Ref_("Coins")}}});
    Load({Guide(), Dog(), gift, Obj("Closed"), Obj("Opened", {3, 0, 3}, {}, false),
          Obj("Coins", {}, {}, false)});
    DogTo({0, 0, 0});
    EXPECT_TRUE(tw.Get<Animator>("Gift").enabled());
    EXPECT_FALSE(Active("Closed"));
    EXPECT_TRUE(Active("Opened"));
    EXPECT_EQ(tw.Get<NavmeshPathDraw>("Guide").destination.get(), &tw.Obj("Opened"));
    EXPECT_FALSE(Active("Coins"));
    tw.world.CallOp(*tw.Obj("Gift").GetComponent("GiftBox"), "PlayEffect");
    EXPECT_TRUE(Active("Coins"));
    EXPECT_FALSE(tw.store.HasKey(keys::TotalScore));

    tw.Obj("Closed").SetActive(true);
    tw.Get<NavmeshPathDraw>("Guide").destination = nullptr;
    DogTo({0, 0, -10});
    DogTo({0, 0, 0});
    EXPECT_FALSE(Active("Closed"));
    EXPECT_EQ(tw.Get<NavmeshPathDraw>("Guide").destination.get(), &tw.Obj("Opened"));
}

TEST_F(Pickups, GiftBoxWithNothingSetStillOpens) {
    Load({Dog(), Obj("Gift", {}, {BoxTrigger(), {{"type", "GiftBox"}}})});
    DogTo({0, 0, 0});
    tw.world.CallOp(*tw.Obj("Gift").GetComponent("GiftBox"), "PlayEffect");
    EXPECT_EQ(tw.console.Count("threw"), 0);
}

// The fish the dog picks up rides on its head part, posed in the jaw, and
// goes where the dog goes; the home it is brought to hides it. A dog without
// the part leaves it where it lies.
TEST_F(Pickups, CarriedItemRidesInTheMouthUntilDelivered) {
    json jaw = Obj("DogHead", {0, 0.8f, 0.4f});
    jaw["name"] = "Head";
    json dog = Dog();
    dog["children"].push_back(Obj("Model", {}, {}, true, {Obj("Rig", {}, {}, true, {jaw})}));
    json pick = Obj("Pick", {}, {BoxTrigger(), {{"type", "CarryPickup"}, {"item", Ref_("Fish")}}},
                    true, {Obj("Fish", {0.5f, 0, 0})});
    json home =
        Obj("Home", {10, 0, 0}, {BoxTrigger(), {{"type", "GiftBox"}, {"OffObject", Ref_("Fish")}}});
    Load({dog, pick, home});
    SceneObject& fish = tw.Obj("Pick/Fish");

    DogTo({0, 0, 0});
    ASSERT_EQ(fish.parent(), &tw.Obj("Dog/Model/Rig/Head"));
    EXPECT_TRUE(fish.activeInHierarchy());
    const glm::vec3 inJaw{0, 0.8f - 0.23f, 0.4f + 0.26f};
    EXPECT_LT(glm::length(fish.transform().position() - inJaw), 1e-4f);
    DogTo({4, 0, 3});
    EXPECT_LT(glm::length(fish.transform().position() - (glm::vec3{4, 0, 3} + inJaw)), 1e-4f);
    DogTo({0, 0, 0});  // back over the pick-up: it holds the one it has
    EXPECT_EQ(fish.parent(), &tw.Obj("Dog/Model/Rig/Head"));

    DogTo({10, 0, 0});
    EXPECT_FALSE(fish.activeInHierarchy());
    EXPECT_EQ(tw.console.Count("threw"), 0);
}

TEST_F(Pickups, CarryPickupLeavesTheItemToADogWithoutTheHeadPart) {
    Load({Dog(), Obj("Pick", {}, {BoxTrigger(), {{"type", "CarryPickup"}, {"item", Ref_("Fish")}}},
                     true, {Obj("Fish")})});
    DogTo({0, 0, 0});
    EXPECT_EQ(tw.Obj("Pick/Fish").parent(), &tw.Obj("Pick"));
    EXPECT_GE(tw.console.Count("has no part 'Model/Rig/Head'"), 1);
}

// Switched off, then destroyed: each time the guide gets the next target.
TEST_F(Pickups, TargetUpdateHandsTheGuideItsNextDestination) {
    Load({Guide(), Obj("Step", {}, {{{"type", "GenericTargetUpdate"}, {"target", Ref_("Next")}}}),
          Obj("Blank", {}, {{{"type", "GenericTargetUpdate"}}}), Obj("Next"), Obj("Elsewhere")});
    auto& guide = tw.Get<NavmeshPathDraw>("Guide");
    tw.Obj("Step").SetActive(false);
    EXPECT_EQ(guide.destination.get(), &tw.Obj("Next"));
    guide.destination = &tw.Obj("Elsewhere");
    tw.world.Destroy(&tw.Obj("Step"));
    tw.Step();
    EXPECT_EQ(guide.destination.get(), &tw.Obj("Next"));

    tw.Obj("Blank").SetActive(false);  // no target: the guide keeps its aim
    EXPECT_EQ(guide.destination.get(), &tw.Obj("Next"));
}

TEST_F(Pickups, DisableObjectHidesTheCatWheneverItsObjectIsShown) {
    Load({Obj("Cat"),
          Obj("Show", {}, {{{"type", "GenericDisableObject"}, {"LevelCat", Ref_("Cat")}}}, false)});
    EXPECT_TRUE(Active("Cat"));
    tw.Obj("Show").SetActive(true);
    EXPECT_FALSE(Active("Cat"));
    tw.Obj("Cat").SetActive(true);
    tw.Obj("Show").SetActive(false);
    EXPECT_TRUE(Active("Cat"));
    tw.Obj("Show").SetActive(true);
    EXPECT_FALSE(Active("Cat"));
}

}  // namespace
}  // namespace dog
