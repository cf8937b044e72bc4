// Finding components by C++ type, the pools they live in, and the structure
// version that lets per-frame lookups keep their answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "platform/engine/ObjectPool.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "support/TestWorld.h"

namespace dog::test {
namespace {

class Shape : public Component {
  public:
    static void Describe(TypeBuilder<Shape>&) {}
};
class Round : public Shape {
  public:
    float radius = 1;
    // Registration does not see the C++ inheritance by itself here: the base is declared to the
    // registry.
    static void Describe(TypeBuilder<Round>& t) { t.Base<Shape>(); }
};
// A C++ base nobody registers, and an interface beside Component: a cast to it
// moves the pointer.
class Loud : public Component {};
// The value 3 serves as a marker. A pointer that was not moved to this part of the object would
// read other bytes.
struct Noisy {
    virtual ~Noisy() = default;
    int volume = 3;
};
// Neither of its bases is declared in Describe, so finding it as Loud or Noisy has to work from
// the C++ type.
class Barker : public Loud, public Noisy {
  public:
    static void Describe(TypeBuilder<Barker>&) {}
};
class Big : public Component {
  public:
    // Larger than the pool's limit, so this type takes the heap path.
    char bytes[ObjectPool::kMaxPooled + 100] = {};
    static void Describe(TypeBuilder<Big>&) {}
};

void Register(TypeRegistry& r) {
    r.Register<Shape>("Shape");
    r.Register<Round>("Round");
    r.Register<Barker>("Barker");
    r.Register<Big>("Big");
}

class ComponentLookupTest : public ::testing::Test {
  protected:
    ComponentLookupTest() : tw(Register) {}
    TestWorld tw;
};

TEST_F(ComponentLookupTest, LookupsByTypeAnswerAsADynamicCastWouldEveryTime) {
    SceneObject& o = tw.world.CreateObject("O");
    auto& barker = o.AddComponent<Barker>();
    auto& round = o.AddComponent<Round>();
    auto& shape = o.AddComponent<Shape>();
    for (int pass = 0; pass < 3; ++pass) {  // the first asks, the later ones remember
        EXPECT_EQ(o.GetComponent<Round>(), &round);
        EXPECT_EQ(o.GetComponent<Shape>(), &round);  // the first that is one
        EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&round, &shape}));
        EXPECT_EQ(o.GetComponent<Loud>(), &barker);
        Noisy* noisy = o.GetComponent<Noisy>();
        // The expected pointer comes from a real cross cast out of Component, so the lookup must
        // agree with the language on the adjusted address.
        ASSERT_EQ(noisy, dynamic_cast<Noisy*>(static_cast<Component*>(&barker)));
        EXPECT_EQ(noisy->volume, 3);
        // A miss is asked for on each pass too, so a remembered "not found" has to stay null.
        EXPECT_EQ(o.GetComponent<Big>(), nullptr);
        EXPECT_EQ(shape.GetComponent<Barker>(), &barker);
    }
}

TEST_F(ComponentLookupTest, ComponentsComeFromTheirPoolAndTheirSlotsAreReused) {
    std::vector<Round*> made;
    std::set<void*> slots;
    for (int i = 0; i < 2000; ++i) {  // several slabs
        auto& r = tw.world.CreateObject("R").AddComponent<Round>();
        r.radius = static_cast<float>(i);
        made.push_back(&r);
        slots.insert(&r);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&r) % alignof(Round), 0u);
    }
    // The set drops duplicates, so equal sizes mean that no two live components share an address.
    EXPECT_EQ(slots.size(), made.size());
    // Checked after all the writes: had two slots overlapped, a later radius would have
    // overwritten an earlier one.
    for (std::size_t i = 0; i < made.size(); ++i)
        ASSERT_EQ(made[i]->radius, static_cast<float>(i));  // no two overlap
    SceneObject& last = made.back()->object();
    tw.world.Destroy(&last);
    // The slot is not released until the step ends, so the component created next could not reuse
    // it without this.
    tw.Step();
    auto& again = tw.world.CreateObject("R").AddComponent<Round>();
    // The set still holds the freed addresses. They are compared as plain pointers and never
    // followed.
    EXPECT_TRUE(slots.count(&again)) << "a freed slot is used again";
    // Too big for a slab: from the heap, and back to it.
    auto& big = tw.world.CreateObject("B").AddComponent<Big>();
    // Touches the very last byte, the one a block that is too small would lack.
    big.bytes[sizeof big.bytes - 1] = 1;
    tw.world.Destroy(&big.object());
    tw.Step();
}

TEST_F(ComponentLookupTest, StructureVersionMovesWithComponentsAndChildrenOnly) {
    World& w = tw.world;
    SceneObject& a = w.CreateObject("A");
    SceneObject& b = w.CreateObject("B");
    // Tells whether the version has moved since the last call and takes the new value as its
    // baseline. Each check therefore covers just the lines since the check before it.
    auto changed = [&, seen = w.structureVersion()]() mutable {
        bool moved = w.structureVersion() != seen;
        seen = w.structureVersion();
        return moved;
    };
    tw.Step();
    a.SetActive(false);
    a.SetActive(true);
    a.transform().localPosition = {1, 2, 3};
    EXPECT_FALSE(changed()) << "steps, activation and poses change no structure";
    auto& round = a.AddComponent<Round>();
    EXPECT_TRUE(changed());
    b.SetParent(&a);
    EXPECT_TRUE(changed());
    w.CreateObject("C", &b);
    // A new object made directly under a parent counts as a change to that parent's children.
    EXPECT_TRUE(changed());
    w.Destroy(&round);
    EXPECT_FALSE(changed()) << "destruction waits for the end of the step";
    // The destruction asked for above is carried out here, and the version moves with it.
    tw.Step();
    EXPECT_TRUE(changed());
    w.Destroy(&b);
    tw.Step();
    EXPECT_TRUE(changed());
    // Destroying a child also takes it out of its parent's list, so no dangling pointer stays
    // there.
    EXPECT_EQ(a.children().size(), 0u);
}

}  // namespace
}  // namespace dog::test
