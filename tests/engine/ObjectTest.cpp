// Object: transforms through the parents, hierarchy, activity, finding by name.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {
namespace {

// Component classes for the searches by kind: a base with a derived class, and an
// interface a component carries beside Component.
struct Shape : Component {};
struct Circle final : Shape {};
struct Tappable {
    virtual ~Tappable() = default;
};
// The Tappable part is a second base beside Component and may lie at another address, so a search
// has to return a properly converted pointer. That is why the expectations below cast &button to
// Tappable*.
struct Button final : Component, Tappable {};
struct Label final : Component {};

TEST(ObjectTest, ComponentSearchesFindTheFirstOfAKindThroughBasesAndInterfaces) {
    World world;
    // Two objects of the same classes in different orders: what one search learnt about a
    // class must hold for every object.
    Object& a = world.CreateObject("a");
    // The order of adding matters: the Circle comes before the plain Shape, so a search for Shape
    // has to stop at the derived class instead of looking on for an exact match.
    auto& label = a.AddComponent<Label>();
    auto& circle = a.AddComponent<Circle>();
    auto& shape = a.AddComponent<Shape>();
    auto& button = a.AddComponent<Button>();
    Object& b = world.CreateObject("b");
    auto& bButton = b.AddComponent<Button>();
    auto& bShape = b.AddComponent<Shape>();
    for (int pass = 0; pass < 2; ++pass) {  // the first asks the classes, the second remembers
        SCOPED_TRACE(pass);
        EXPECT_EQ(a.GetComponent<Shape>(), &circle) << "a derived class counts, first in order";
        EXPECT_EQ(a.GetComponents<Shape>(), (std::vector<Shape*>{&circle, &shape}));
        EXPECT_EQ(a.GetComponent<Circle>(), &circle);
        EXPECT_EQ(a.GetComponent<Tappable>(), static_cast<Tappable*>(&button));
        // Every component is a Component, so this search gives the first one added.
        EXPECT_EQ(a.GetComponent<Component>(), &label);
        EXPECT_EQ(b.GetComponent<Shape>(), &bShape);
        EXPECT_EQ(b.GetComponent<Circle>(), nullptr);
        EXPECT_EQ(b.GetComponent<Tappable>(), static_cast<Tappable*>(&bButton));
        EXPECT_EQ(b.GetComponent<Label>(), nullptr);
    }
    // A component removed from the middle: the others are still found as what they are.
    world.Destroy(circle);
    // Running a frame after Destroy lets the removal be carried out before the searches are
    // repeated.
    world.Frame(0.01f);
    EXPECT_EQ(a.GetComponent<Shape>(), &shape);
    EXPECT_EQ(a.GetComponent<Circle>(), nullptr);
    EXPECT_EQ(a.GetComponent<Tappable>(), static_cast<Tappable*>(&button));
    // Label, Shape and Button are left of the four.
    EXPECT_EQ(a.GetComponents<Component>().size(), 3u);
}

// Compares with a tolerance because turning by 90 or 180 degrees through sine and cosine leaves
// small rounding errors; what names the case in a failure.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// A child's offset is scaled by its parent, then rotated, then added to the parent's position, one
// level after another. Scales multiply by axis and rotations add up.
TEST(ObjectTest, WorldTransformComposesScaleRotationAndPositionOfEveryParent) {
    struct Level {
        Vec3 position, scale;
        float rotation;
    };
    struct Case {
        std::string name;
        std::vector<Level> chain;  // root first; the last is the object asked
        Vec3 position, scale;
        float rotation;
    };
    // In "scale before rotation" the offset (1, 1) is scaled by (2, 1) to (2, 1), turned by 90
    // degrees to (-1, 2) and moved by (5, 0) to (4, 2). Rotating first would give (3, 1). In
    // "three levels" the last offset (1, 0) turns to (-1, 0), moves to (-1, 1), doubles to (-2, 2)
    // and ends at (-1, 2).
    const Case cases[] = {
        {"root alone", {{{1, 2, 3}, {2, 2, 2}, 30}}, {1, 2, 3}, {2, 2, 2}, 30},
        {"parent moves", {{{10, 0, 0}, {1, 1, 1}, 0}, {{1, 1, 0}, {1, 1, 1}, 0}}, {11, 1, 0}, {1, 1, 1}, 0},
        {"parent scales the child's offset",
         {{{0, 0, 0}, {2, 3, 1}, 0}, {{1, 1, 0}, {1, 1, 1}, 0}},
         {2, 3, 0},
         {2, 3, 1},
         0},
        {"parent rotates the child's offset",
         {{{0, 0, 0}, {1, 1, 1}, 90}, {{1, 0, 0}, {1, 1, 1}, 10}},
         {0, 1, 0},
         {1, 1, 1},
         100},
        {"scale before rotation",
         {{{5, 0, 0}, {2, 1, 1}, 90}, {{1, 1, 0}, {0.5f, 1, 1}, 0}},
         {4, 2, 0},
         {1, 1, 1},
         90},
        {"three levels",
         {{{1, 0, 0}, {2, 2, 1}, 0}, {{0, 1, 0}, {1, 1, 1}, 180}, {{1, 0, 0}, {3, 3, 1}, 0}},
         {-1, 2, 0},
         {6, 6, 1},
         180},
    };
    for (const Case& c : cases) {
        World world;
        Object* parent = nullptr;
        for (const Level& l : c.chain) {
            Object& o = world.CreateObject("level", parent);
            o.SetLocalPosition(l.position);
            o.SetLocalScale(l.scale);
            o.SetLocalRotationZ(l.rotation);
            // The next level hangs under this one; after the loop parent is the last object of the
            // chain, the one the case asks about.
            parent = &o;
        }
        ExpectNear(parent->GetWorldPosition(), c.position, c.name);
        ExpectNear(parent->GetWorldScale(), c.scale, c.name);
        EXPECT_NEAR(parent->GetWorldRotationZ(), c.rotation, 1e-4f) << c.name;
    }
}

// Reparenting leaves the local values alone, so the world position changes: c stays at (1, 2)
// locally and lands at (11, 2) once a, at x = 10, is its parent.
TEST(ObjectTest, SetParentKeepsTheLocalTransformAndTheChildOrder) {
    World world;
    Object& a = world.CreateObject("a");
    a.SetLocalPosition({10, 0, 0});
    Object& b = world.CreateObject("b");
    Object& c = world.CreateObject("c");
    c.SetLocalPosition({1, 2, 0});
    b.SetParent(&a);
    c.SetParent(&a);
    EXPECT_EQ(a.GetChildren(), (std::vector<Object*>{&b, &c}));
    EXPECT_EQ(c.GetTransform().localPosition, (Vec3{1, 2, 0}));
    ExpectNear(c.GetWorldPosition(), {11, 2, 0}, "under a");
    // A null parent makes b a root again, while c moves up to be the sole child of a.
    b.SetParent(nullptr);
    EXPECT_EQ(a.GetChildren(), (std::vector<Object*>{&c}));
    EXPECT_EQ(world.RootObjects(), (std::vector<Object*>{&a, &b}));
    EXPECT_EQ(a.FindChild("c"), &c);
    EXPECT_EQ(a.FindChild("b"), nullptr);
}

TEST(ObjectTest, FindReturnsTheFirstActiveObjectWithTheExactNameInCreationOrder) {
    World world;
    Object& hiddenParent = world.CreateObject("holder");
    Object& underHidden = world.CreateObject("target", &hiddenParent);
    Object& inactive = world.CreateObject("target");
    Object& second = world.CreateObject("target");
    world.CreateObject("target");
    world.CreateObject("Target");
    // Hiding the holder takes its child out of the search although the child's own flag stays set.
    // With the other object switched off itself, the first two of the four exact matches are
    // skipped and second is found.
    hiddenParent.SetActive(false);
    inactive.SetActive(false);
    EXPECT_FALSE(underHidden.IsActiveInHierarchy());
    EXPECT_TRUE(underHidden.IsActiveSelf());
    EXPECT_EQ(world.Find("target"), &second);
    EXPECT_EQ(FindObject("target"), &second);
    EXPECT_EQ(world.Find("targe"), nullptr);
    // The child of the holder was created before the other matches, so it wins again as soon as it
    // is active in the hierarchy.
    hiddenParent.SetActive(true);
    EXPECT_EQ(world.Find("target"), &underHidden);
}

// The probes are added in the order b, a1, root, yet they are found as root, a1, b: the walk goes
// by the hierarchy, the object itself first, then one child's whole branch before the next child.
TEST(ObjectTest, ComponentsAreFoundByTypeThroughTheChildrenDepthFirst) {
    test::Journal journal;
    World world;
    Object& root = world.CreateObject("root");
    Object& a = world.CreateObject("a", &root);
    Object& a1 = world.CreateObject("a1", &a);
    Object& b = world.CreateObject("b", &root);
    auto& pb = b.AddComponent<test::Probe>(journal, "b");
    auto& pa1 = a1.AddComponent<test::Probe>(journal, "a1");
    auto& pRoot = root.AddComponent<test::Probe>(journal, "root");
    // Switching off a hides a1 with it. The search without an argument still includes inactive
    // objects; passing false leaves that branch out.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<test::Probe>(), (std::vector<test::Probe*>{&pRoot, &pa1, &pb}));
    EXPECT_EQ(root.GetComponentsInChildren<test::Probe>(false), (std::vector<test::Probe*>{&pRoot, &pb}));
    EXPECT_EQ(root.GetComponentInChildren<test::Probe>(), &pRoot);
    EXPECT_EQ(world.FindObjectOfType<test::Probe>(), &pRoot);
}

// A child answers by its root, so it survives as long as it hangs under a root that was marked,
// and loses that when it is moved elsewhere.
TEST(ObjectTest, SurvivingSceneLoadsIsAPropertyOfTheRoot) {
    World world;
    Object& root = world.CreateObject("root");
    Object& child = world.CreateObject("child", &root);
    root.DontDestroyOnLoad();
    EXPECT_TRUE(child.SurvivesSceneLoad());
    LogCapture log;
    // On a child the call is refused with a log message, so the capture has to exist before it.
    child.DontDestroyOnLoad();
    EXPECT_TRUE(log.ContainsFragment("DontDestroyOnLoad only works on root objects"));
    Object& other = world.CreateObject("other");
    child.SetParent(&other);
    EXPECT_FALSE(child.SurvivesSceneLoad()) << "under a scene root it goes with the scene";
}

TEST(ObjectTest, ParentingAnObjectUnderItselfIsAProgrammerError) {
    // Making a the child of its own child would close a loop without a root, and a walk up through
    // the parents, as a world transform needs, would never end.
    EXPECT_DEATH(
        {
            World world;
            Object& a = world.CreateObject("a");
            Object& b = world.CreateObject("b", &a);
            a.SetParent(&b);
        },
        "cannot become its own descendant");
}

}  // namespace
}  // namespace hb
