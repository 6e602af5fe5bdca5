// Physics: OverlapSphere and ColliderAt against a brute-force reading of the contract.

#include <gtest/gtest.h>

#include <random>

#include "engine/CircleCollider.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace hb {
namespace {

// The contract, checked the slow way: every enabled collider of an active object whose
// circle touches the query circle, by object serial then by order of adding.
std::vector<CircleCollider*> BruteForce(World& world, Vec3 centre, float radius) {
    // Nothing is sorted here: the order of the result is that of AllObjects and, within an object,
    // of GetComponents. The comparisons below check order as well as content, so they rest on it.
    std::vector<CircleCollider*> out;
    for (Object* o : world.AllObjects()) {
        if (!o->IsActiveInHierarchy()) continue;
        for (CircleCollider* c : o->GetComponents<CircleCollider>()) {
            // GetComponents also returns disabled colliders, so they have to be filtered out by
            // hand.
            if (!c->IsEnabled()) continue;
            const Vec2 p = c->GetWorldCentre();
            // Worked out in double, so that squaring adds next to no rounding error near the edge.
            // The comparison below includes equality, because circles that just touch count as a
            // hit.
            const double dx = double(p.x) - centre.x, dy = double(p.y) - centre.y;
            const double reach = double(radius) + c->GetWorldRadius();
            if (dx * dx + dy * dy <= reach * reach) out.push_back(c);
        }
    }
    return out;
}

// The generator is seeded with the loop's number, so a failure that names its seed and query can
// be run again.
TEST(PhysicsTest, RandomFieldsAgreeWithTheBruteForceReadingInContentAndOrder) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-50.0f, 50.0f), radius(0.05f, 2.0f), unit(0.0f, 1.0f);
        World world;
        // Some colliders sit under moved, scaled and rotated parents; some objects carry two.
        Object& panel = world.CreateObject("panel");
        panel.SetLocalPosition({3.0f, -2.0f, 0.0f});
        panel.SetLocalScale({1.5f, 1.5f, 1.0f});
        panel.SetLocalRotationZ(30.0f);
        std::vector<Object*> objects;
        for (int i = 0; i < 1500; ++i) {
            Object& o = world.CreateObject("n", unit(rng) < 0.3f ? &panel : nullptr);
            o.SetLocalPosition({pos(rng), pos(rng), 0.0f});
            o.AddComponent<CircleCollider>(radius(rng));
            if (unit(rng) < 0.1f) o.AddComponent<CircleCollider>(radius(rng));
            if (unit(rng) < 0.05f) o.SetActive(false);
            // GetComponent gives the first collider, so on an object that carries two the second
            // stays enabled and must still be found.
            if (unit(rng) < 0.05f) o.GetComponent<CircleCollider>()->SetEnabled(false);
            objects.push_back(&o);
        }
        world.CreateObject("huge").AddComponent<CircleCollider>(30.0f);  // spans many cells
        for (int q = 0; q < 200; ++q) {
            if (q == 100) {
                // Move, resize and destroy some between queries: the index must follow.
                for (int k = 0; k < 100; ++k) {
                    Object* o = objects[rng() % objects.size()];
                    if (k % 3 == 0) o->SetLocalPosition({pos(rng), pos(rng), 0.0f});
                    // Writes straight into the transform without going through a setter, so the
                    // index cannot rely on SetLocalPosition being called to notice a move.
                    if (k % 3 == 1) o->GetTransform().localPosition.x += 5.0f;
                    if (k % 3 == 2) o->GetComponent<CircleCollider>()->SetRadius(radius(rng));
                }
                // Shifts the colliders of about 30 % of the objects at once without touching those
                // objects themselves.
                panel.SetLocalPosition({-10.0f, 4.0f, 0.0f});
                for (int k = 0; k < 50; ++k) {
                    // A reference to the slot, so that clearing it marks the object as gone. The
                    // same slot may be drawn twice; the null check then keeps the object from
                    // being destroyed again.
                    Object*& o = objects[rng() % objects.size()];
                    if (o) world.Destroy(*o);
                    o = nullptr;
                }
                objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
            }
            const Vec3 centre{pos(rng), pos(rng), 0.0f};
            // One query in ten is a point, which hits the circles that contain it.
            const float r = q % 10 == 0 ? 0.0f : radius(rng) * 2.0f;
            ASSERT_EQ(world.GetPhysics().OverlapSphere(centre, r), BruteForce(world, centre, r))
                << "seed " << seed << " query " << q;
        }
    }
}

TEST(PhysicsTest, TheCellsFollowTheNeighbourhoodsAskedForAfterTheFirstTaps) {
    // A level's first queries are taps (points); then come the neighbourhoods of a node.
    World world;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y) {
            Object& o = world.CreateObject("n");
            o.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
            o.AddComponent<CircleCollider>(0.3f);
        }
    Physics& physics = world.GetPhysics();
    ASSERT_NE(physics.ColliderAt({10.0f, 10.0f, 0.0f}), nullptr);
    // After a point query the cell is as wide as a collider: 2 x 0.3 = 0.6.
    EXPECT_FLOAT_EQ(physics.CellSize(), 0.6f);
    for (int q = 0; q < 30; ++q) {
        const Vec3 centre{static_cast<float>(q), 20.0f, 0.0f};
        ASSERT_EQ(physics.OverlapSphere(centre, 4.0f), BruteForce(world, centre, 4.0f)) << q;
    }
    // The query is 8 units across: with cells of 0.6 that is about 14 by 14 cells, with cells of 2
    // about 5 by 5.
    EXPECT_GE(physics.CellSize(), 2.0f) << "a 4-unit neighbourhood looks at a few cells, not hundreds";
    const float settled = physics.CellSize();
    for (int q = 0; q < 30; ++q) physics.OverlapSphere({10.0f, 10.0f, 0.0f}, 4.0f);
    EXPECT_EQ(physics.CellSize(), settled) << "made once, not again at every query";
    // The larger cells must not change an answer. At radius 0 the brute-force list holds the
    // colliders under the point in creation order, so its last one is what ColliderAt should pick.
    ASSERT_EQ(physics.ColliderAt({10.0f, 10.0f, 0.0f}), BruteForce(world, {10.0f, 10.0f, 0.0f}, 0.0f).back());
}

TEST(PhysicsTest, TouchingCountsAndTheCentreIsInTheXYPlane) {
    World world;
    Object& a = world.CreateObject("a");
    a.SetLocalPosition({2.0f, 0.0f, 5.0f});
    auto& ca = a.AddComponent<CircleCollider>(1.0f);
    Physics& physics = world.GetPhysics();
    // The distance in the plane is 2 and the radii add up to 1 + 1, so the circles just touch; the
    // z values 5 and -3 play no part. With 0.99 the reach is 1.99 and misses.
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, -3.0f}, 1.0f), (std::vector<CircleCollider*>{&ca}));
    EXPECT_TRUE(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 0.99f).empty());
    // The radius becomes 1 x 0.5, and the 7 on y is ignored. A query of 1.4 then reaches 1.9 and
    // misses, one of 1.5 reaches 2 and touches.
    a.SetLocalScale({0.5f, 7.0f, 1.0f});  // the world radius follows scale x
    EXPECT_FLOAT_EQ(ca.GetWorldRadius(), 0.5f);
    EXPECT_TRUE(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 1.4f).empty());
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 1.5f).size(), 1u);
}

TEST(PhysicsTest, ColliderAtPicksTheLastCreatedColliderUnderThePoint) {
    World world;
    Object& below = world.CreateObject("below");
    auto& first = below.AddComponent<CircleCollider>(2.0f);
    Object& above = world.CreateObject("above");
    above.SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& second = above.AddComponent<CircleCollider>(1.0f);
    Physics& physics = world.GetPhysics();
    // Both circles cover this point, 1.5 from the first centre and 0.5 from the second, so
    // creation order decides. The point at -1.5 is 2.5 away from the second, outside its radius of
    // 1.
    EXPECT_EQ(physics.ColliderAt({1.5f, 0.0f, 0.0f}), &second);
    EXPECT_EQ(physics.ColliderAt({-1.5f, 0.0f, 0.0f}), &first);
    EXPECT_EQ(physics.ColliderAt({5.0f, 0.0f, 0.0f}), nullptr);
    above.SetActive(false);
    EXPECT_EQ(physics.ColliderAt({1.5f, 0.0f, 0.0f}), &first);
    world.Destroy(below);
    // No frame has run since Destroy, yet the collider is already out of the queries. The count of
    // 1 below is the collider of the inactive object, which stays registered.
    EXPECT_EQ(physics.ColliderAt({-1.5f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(physics.ColliderCount(), 1u);
}

TEST(PhysicsTest, MovingAParentMovesTheCollidersBelowIt) {
    World world;
    Object& container = world.CreateObject("container");
    Object& node = world.CreateObject("node", &container);
    node.SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& c = node.AddComponent<CircleCollider>(0.25f);
    Physics& physics = world.GetPhysics();
    // This first query has the index filled with the old position, so the later ones show that it
    // follows the move.
    ASSERT_EQ(physics.ColliderAt({1.0f, 0.0f, 0.0f}), &c);
    container.GetTransform().localPosition = {100.0f, 0.0f, 0.0f};
    EXPECT_EQ(physics.ColliderAt({1.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(physics.ColliderAt({101.0f, 0.0f, 0.0f}), &c);
    Object& other = world.CreateObject("other");
    other.SetLocalPosition({-50.0f, 0.0f, 0.0f});
    // The node keeps its local x of 1 under the new parent, so it lands at -50 + 1 = -49.
    node.SetParent(&other);
    EXPECT_EQ(physics.ColliderAt({-49.0f, 0.0f, 0.0f}), &c);
}

}  // namespace
}  // namespace hb
