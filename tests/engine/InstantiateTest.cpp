// Instantiate: templates, Awake after the whole template was built, nesting.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/World.h"

namespace hb {
namespace {

using test::Journal;
using test::Probe;

TEST(InstantiateTest, AwakeRunsAfterTheTemplateIsBuiltAndNestedTemplatesWakeFirst) {
    Journal journal;
    World world;
    // The build function only adds components; its last journal line marks the moment before any
    // of them wakes.
    const Template inner{"inner", [&](Object& o) {
                             o.AddComponent<Probe>(journal, "C");
                             o.AddComponent<Probe>(journal, "D");
                             journal.push_back("inner built");
                         }};
    bool siblingSeenInAwake = false;
    const Template outer{
        "outer", [&](Object& o) {
            auto& a = o.AddComponent<Probe>(journal, "A");
            // Setting the hook after AddComponent works only because Awake is put off until the
            // build function has returned.
            a.onAwake = [&](Probe& self) {
                // B was added after A, yet exists when A wakes
                siblingSeenInAwake = self.GetObject().GetComponents<Probe>().size() == 2;
            };
            // A nested template is complete on return: its components have woken although those of
            // the outer one still wait.
            Object& child = world.Instantiate(inner, &o);
            journal.push_back(child.GetComponent<Probe>() ? "inner awake on return" : "inner asleep");
            o.AddComponent<Probe>(journal, "B");
            journal.push_back("outer built");
        }};
    Object& made = world.Instantiate(outer);
    // Within one template, components wake in the order they were added. A stays asleep while the
    // inner object is made, B is added and the outer build finishes.
    const Journal expected = {"inner built", "C.Awake", "D.Awake", "inner awake on return",
                              "outer built", "A.Awake", "B.Awake"};
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(siblingSeenInAwake);
    EXPECT_EQ(made.GetName(), "outer");
    ASSERT_EQ(made.GetChildren().size(), 1u);
    EXPECT_EQ(made.GetChildren()[0]->GetName(), "inner");
    // This makes a second inner object and adds to the journal, so it has to come after the
    // comparison above.
    EXPECT_EQ(&Instantiate(inner).GetWorld(), &world) << "the free function uses the current world";
}

// Outside a build function nothing is put off: "first" wakes inside AddComponent, before
// "returned" is written.
TEST(InstantiateTest, ComponentsAddedOutsideATemplateOrByAnAwakeWakeAtOnce) {
    Journal journal;
    World world;
    Object& o = world.CreateObject("o");
    auto& first = o.AddComponent<Probe>(journal, "first");
    journal.push_back("returned");
    first.onAwake = nullptr;
    const Template t{"t", [&](Object& obj) {
                         auto& p = obj.AddComponent<Probe>(journal, "builder");
                         p.onAwake = [&](Probe& self) {
                             // The build is over by now, so this component wakes before
                             // AddComponent returns. It therefore gets ahead of "second", which
                             // was added earlier but is still waiting its turn.
                             self.GetObject().AddComponent<Probe>(journal, "fromAwake");
                             journal.push_back("after AddComponent in Awake");
                         };
                         obj.AddComponent<Probe>(journal, "second");
                     }};
    world.Instantiate(t);
    const Journal expected = {
        "first.Awake", "returned", "builder.Awake", "fromAwake.Awake", "after AddComponent in Awake",
        "second.Awake"};
    EXPECT_EQ(journal, expected);
}

TEST(InstantiateTest, TemplateWithoutBuildMakesANamedEmptyObject) {
    World world;
    Object& parent = world.CreateObject("parent");
    // A null build function is allowed: the object gets its name and parent and no components.
    Object& o = world.Instantiate(Template{"bare", nullptr}, &parent);
    EXPECT_EQ(o.GetName(), "bare");
    EXPECT_EQ(o.GetParent(), &parent);
    EXPECT_TRUE(o.GetAllComponents().empty());
}

}  // namespace
}  // namespace hb
