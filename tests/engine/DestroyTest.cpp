// Destroy: timing, order of OnDestroy, Refs, destroying while the frame iterates.

#include <gtest/gtest.h>

#include <algorithm>

#include "Probe.h"
#include "engine/World.h"

namespace hb {
namespace {

using test::Journal;
using test::Probe;

// Builds a three-level tree and destroys it from another object's Update, so the request falls in
// the middle of a frame. It checks both that nothing goes early and the order in which the tree is
// taken down.
TEST(DestroyTest, DuringAFrameItWaitsForTheEndThenParentsGoBeforeChildren) {
    Journal journal;
    World world;
    Object& parent = world.CreateObject("parent");
    parent.AddComponent<Probe>(journal, "parent1");
    parent.AddComponent<Probe>(journal, "parent2");
    Object& child = world.CreateObject("child", &parent);
    child.AddComponent<Probe>(journal, "child");
    Object& grandchild = world.CreateObject("grandchild", &child);
    auto& deepest = grandchild.AddComponent<Probe>(journal, "grandchild");
    Object& bystander = world.CreateObject("bystander");
    auto& trigger = bystander.AddComponent<Probe>(journal, "trigger");
    const Ref<Object> parentRef = &parent, childRef = &child;
    const Ref<Probe> deepRef = &deepest;
    bool refsAliveInOnDestroy = true;
    // The deepest component is the last to get OnDestroy. All three Refs still being alive there
    // shows that handles are released only after the whole tree has had its callbacks.
    deepest.onDestroy = [&](Probe&) { refsAliveInOnDestroy = parentRef && childRef && deepRef; };
    trigger.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        world.Destroy(parent);
        world.Destroy(child);  // also requested on its own: still destroyed once
        EXPECT_TRUE(parentRef.IsAlive()) << "not before the end of the frame";
        // The grandchild was never named in a Destroy call; the mark comes down to it from its
        // ancestors at the time of the request.
        EXPECT_TRUE(parent.IsDestroyRequested() && grandchild.IsDestroyRequested());
    };
    world.Frame(0.01f);
    // Drops the Awake, Start and Update entries, so only the order of the OnDestroy calls is
    // compared.
    journal.erase(
        std::remove_if(journal.begin(), journal.end(),
                       [](const std::string& s) { return s.find("OnDestroy") == std::string::npos; }),
        journal.end());
    const Journal expected = {"parent1.OnDestroy", "parent2.OnDestroy", "child.OnDestroy",
                              "grandchild.OnDestroy"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(refsAliveInOnDestroy);
    EXPECT_FALSE(parentRef || childRef || deepRef);
    EXPECT_EQ(world.ObjectCount(), 1u);
    EXPECT_EQ(world.AllObjects(), (std::vector<Object*>{&bystander}));
}

TEST(DestroyTest, ARequestedDestroyStopsFurtherCallbacksAndNewcomersDoNotUpdateThatFrame) {
    Journal journal;
    World world;
    // The killer is created before the victim, so its Update runs first; the test depends on this
    // order.
    auto& killer = world.CreateObject("killer").AddComponent<Probe>(journal, "killer");
    auto& victim = world.CreateObject("victim").AddComponent<Probe>(journal, "victim");
    killer.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        world.Destroy(victim.GetObject());
        for (int i = 0; i < 100; ++i)  // grows every list the frame is walking
            world.CreateObject("spawn").AddComponent<Probe>(journal, "spawn");
    };
    world.Frame(0.01f);  // first frame: Start; the killer acts in Update
    const auto count = [&](const std::string& s) { return std::count(journal.begin(), journal.end(), s); };
    EXPECT_EQ(count("victim.Update"), 0) << "the victim comes after the killer and was already condemned";
    EXPECT_EQ(count("victim.LateUpdate"), 0);
    EXPECT_EQ(count("victim.OnDestroy"), 1);
    // Awake runs for the newcomers as they are added, but their first Update waits for the next
    // frame.
    EXPECT_EQ(count("spawn.Awake"), 100);
    EXPECT_EQ(count("spawn.Update"), 0);
    world.Frame(0.01f);
    EXPECT_EQ(count("spawn.Update"), 100);
}

// Without a running frame there is nothing to wait for, so Destroy does its work before it
// returns. The count of live handles shows that objects and components both give theirs back.
TEST(DestroyTest, OutsideAFrameItHappensAtOnceAndHandlesComeBack) {
    const uint32_t before = HandleTable::LiveCount();
    {
        // Declared before the world so that it is destroyed after it: the probes write to the
        // journal, also while the world is being torn down.
        Journal journal;
        World world;
        Object& o = world.CreateObject("o");
        o.AddComponent<Probe>(journal, "p");
        world.CreateObject("child", &o).AddComponent<Probe>(journal, "c");
        const Ref<Object> ref = &o;
        // Two objects and two components hold one handle each.
        EXPECT_EQ(HandleTable::LiveCount(), before + 4);
        world.Destroy(o);
        EXPECT_FALSE(ref);
        EXPECT_EQ(journal, (Journal{"p.Awake", "c.Awake", "p.OnDestroy", "c.OnDestroy"}));
        EXPECT_EQ(HandleTable::LiveCount(), before);
        // Left alive on purpose, so that the end of the block tests the world's own clean-up.
        world.CreateObject("kept").AddComponent<Probe>(journal, "k");
    }
    EXPECT_EQ(HandleTable::LiveCount(), before) << "a world takes everything with it";
}

TEST(DestroyTest, DestroyingItselfInAwakeLeavesInstantiateWithALiveObjectThatNeverStarts) {
    // The singleton rule: a second manager destroys its own object as it wakes.
    Journal journal;
    World world;
    // onAwake is set after AddComponent has returned and still gets called, so components built by
    // a template wake only once its function has finished. That is why "other" exists but has not
    // woken when the first component condemns the object.
    const Template manager{"Manager", [&](Object& o) {
                               o.AddComponent<Probe>(journal, "m").onAwake = [&](Probe& self) {
                                   world.Destroy(self.GetObject());
                               };
                               o.AddComponent<Probe>(journal, "other");
                           }};
    Object& made = world.Instantiate(manager);
    const Ref<Object> ref = &made;
    // Although no frame is running, the object outlives this Destroy, so Instantiate can return a
    // valid reference. It is good only until the end of the next frame.
    EXPECT_TRUE(ref && made.IsDestroyRequested());
    EXPECT_EQ(made.GetName(), "Manager");
    world.Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal, (Journal{"m.Awake", "m.OnDestroy"}))
        << "no Start, no Update; the unwoken get no OnDestroy";
}

// Destroys one component of an object while its sibling stays, and has that component's OnDestroy
// ask for another object to go.
TEST(DestroyTest, AComponentGoesAloneAndOnDestroyCanDestroyMore) {
    Journal journal;
    World world;
    Object& o = world.CreateObject("o");
    auto& doomed = o.AddComponent<Probe>(journal, "doomed");
    auto& kept = o.AddComponent<Probe>(journal, "kept");
    Object& other = world.CreateObject("other");
    const Ref<Object> otherRef = &other;
    // Runs while the frame's end is already working through its destroys, so this request joins
    // work in progress.
    doomed.onDestroy = [&](Probe&) { world.Destroy(other); };
    kept.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        world.Destroy(doomed);
        world.Destroy(doomed);
    };
    world.Frame(0.01f);
    EXPECT_EQ(o.GetAllComponents().size(), 1u);
    EXPECT_EQ(o.GetComponent<Probe>(), &kept);
    EXPECT_FALSE(otherRef) << "a destroy asked by an OnDestroy at the frame's end happens in the same frame";
    // Two requests for the same component still give one callback.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "doomed.OnDestroy"), 1);
}

TEST(DestroyTest, DestroyingAChildLeavesTheParentsListInOrder) {
    World world;
    Object& parent = world.CreateObject("parent");
    Object& a = world.CreateObject("a", &parent);
    Object& b = world.CreateObject("b", &parent);
    Object& c = world.CreateObject("c", &parent);
    // No frame is running, so b leaves the parent's list during this call and a and c close up in
    // creation order.
    world.Destroy(b);
    EXPECT_EQ(parent.GetChildren(), (std::vector<Object*>{&a, &c}));
}

}  // namespace
}  // namespace hb
