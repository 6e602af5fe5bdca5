// Ref and HandleTable: liveness in O(1), slot reuse with a new generation.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/World.h"

namespace hb {
namespace {

TEST(RefTest, AReusedSlotNeverRevivesAnOldRef) {
    World world;
    Object& first = world.CreateObject("first");
    const Ref<Object> old = &first;
    const HandleTable::Id oldId = old.GetId();
    // Outside a frame the object dies at once, which frees its slot for the next object.
    world.Destroy(first);
    ASSERT_FALSE(old);
    Object& second = world.CreateObject("second");  // takes the freed slot
    const Ref<Object> fresh = &second;
    EXPECT_EQ(fresh.GetId().slot, oldId.slot);
    // The slot number is the same, so the generation is what tells the old reference from the new
    // one.
    EXPECT_NE(fresh.GetId().generation, oldId.generation);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), &second);
    EXPECT_FALSE(old == fresh);
    EXPECT_TRUE(fresh == Ref<Object>(&second));
}

TEST(RefTest, EmptyRefsAreDeadAndEqual) {
    const Ref<Object> a, b(nullptr);
    EXPECT_FALSE(a);
    EXPECT_TRUE(a == b);
    // Generation 0 marks a reference that points to nothing.
    EXPECT_EQ(a.GetId().generation, 0u);
    EXPECT_EQ(HandleTable::Resolve(HandleTable::Id{12345, 7}), nullptr) << "a slot never handed out";
}

TEST(RefTest, ComponentRefsDieWithTheirObjectAtTheEndOfTheFrame) {
    test::Journal journal;
    World world;
    Object& o = world.CreateObject("o");
    auto& probe = o.AddComponent<test::Probe>(journal, "p");
    const Ref<test::Probe> ref = &probe;
    EXPECT_EQ(ref->Tag(), "p");
    // The object is destroyed from inside its own component's Update, and the reference must be
    // dead once Frame returns.
    probe.onUpdate = [&](test::Probe&) { world.Destroy(o); };
    world.Frame(0.01f);
    EXPECT_FALSE(ref);
}

TEST(RefTest, LiveCountFollowsCreationAndDestruction) {
    // The table is shared by all worlds in the process, so the counts are compared with a starting
    // value instead of zero.
    const uint32_t before = HandleTable::LiveCount();
    {
        World world;
        for (int i = 0; i < 1000; ++i) world.CreateObject("o").AddComponent<Component>();
        // Each round takes two handles, one for the object and one for its component, which makes
        // 2000.
        EXPECT_EQ(HandleTable::LiveCount(), before + 2000);
        for (Object* o : world.RootObjects()) world.Destroy(*o);
        EXPECT_EQ(HandleTable::LiveCount(), before);
        for (int i = 0; i < 1000; ++i) world.CreateObject("again");
        EXPECT_EQ(HandleTable::LiveCount(), before + 1000);
    }
    // The 1000 objects still alive must give back their handles when the World ends.
    EXPECT_EQ(HandleTable::LiveCount(), before);
}

}  // namespace
}  // namespace hb
