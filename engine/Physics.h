#pragma once
// Physics: the overlap queries of one World over its CircleColliders, in the x/y plane.
//
// Contract of every query:
// - a collider counts when its object is active in the hierarchy and the collider is
//   enabled (a destroy that is requested but not carried out yet still counts);
// - circles touch when the distance between their centres is at most the sum of their
//   radii (the boundary counts);
// - results come in creation order: object serial, then the order colliders were added.
//
// Backed by a uniform grid (cells in an open-addressing table, each holding its
// colliders' centres and radii) whose cell size follows the typical collider size and
// query radius. The index is brought up to date lazily, at the next query, for the
// colliders that were added, removed, resized or moved (through a transform setter,
// writable GetTransform or SetParent on the object or one of its parents), so a query
// costs the same on 50 and on 50,000 colliders.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class CircleCollider;
class Object;
class World;

class Physics {
public:
    explicit Physics(World& world) : world_(world) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// Every collider whose circle touches the circle (centre.x, centre.y, radius).
    std::vector<CircleCollider*> OverlapSphere(Vec3 centre, float radius);
    /// The last created collider whose circle contains `point` (boundary included), for
    /// taps; nullptr when none does.
    CircleCollider* ColliderAt(Vec3 point);

    size_t ColliderCount() const { return colliders_.size(); }
    /// The grid's cell size in world units (0 before the first query): it follows the
    /// typical collider diameter and the typical OverlapSphere radius, whichever is larger.
    float CellSize() const { return cellSize_; }

private:
    friend class World;
    friend class Object;
    friend class CircleCollider;

    bool TracksMoves() const { return !colliders_.empty(); }
    void NoteMoved(Object& object);
    void Add(CircleCollider& collider);
    void Remove(CircleCollider& collider);
    void Queue(CircleCollider& collider);
    void Sync();
    void Rebuild();
    void Place(CircleCollider& collider);
    void Unplace(CircleCollider& collider);
    void QueueSubtree(Object& object);
    std::vector<CircleCollider*> Query(Vec3 centre, float radius);

    // What a cell keeps of each collider whose centre lies in it: enough to test a
    // query without touching the collider.
    struct Entry {
        float x, y, radius;
        CircleCollider* collider;
    };
    struct TableSlot {
        uint64_t key = 0;
        uint32_t cell = kNoCell;
    };
    static constexpr uint32_t kNoCell = 0xFFFFFFFFu;
    uint32_t FindCell(uint64_t key) const;
    uint32_t FindOrAddCell(uint64_t key);

    World& world_;
    std::vector<CircleCollider*> colliders_;
    std::vector<Ref<CircleCollider>> queued_;
    std::vector<Ref<Object>> moved_;
    std::vector<TableSlot> table_;  // power-of-two size, linear probing
    std::vector<std::vector<Entry>> cells_;
    std::vector<Entry> large_;  // radius over two cells: every query tests them
    float cellSize_ = 0.0f;
    float maxRadius_ = 0.0f;  // largest radius in the grid cells
    size_t countAtRebuild_ = 0;
    double typicalQueryRadius_ = 0.0;
    uint64_t nextOrder_ = 0;
    struct QueryHit {
        uint64_t serial, order;
        CircleCollider* collider;
    };
    std::vector<QueryHit> hits_;  // scratch of Query, kept for its capacity
};

}  // namespace hb
