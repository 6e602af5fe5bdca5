#pragma once
// CircleCollider: a circle in the x/y plane around its object's world position, found
// by Physics queries and by taps. Its radius is in the object's local units: the world
// radius is radius × |world scale x|.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

class CircleCollider : public Component {
public:
    explicit CircleCollider(float radius = 0.5f) : radius_(radius) {}
    ~CircleCollider() override;

    void SetRadius(float radius);
    /// Where the circle is now (computed from the transforms, not from the index).
    Vec2 GetWorldCentre() const;
    float GetWorldRadius() const;

private:
    friend class Physics;
    float radius_;
    // What the physics index last saw of this collider.
    uint64_t order_ = 0;           // registration order, the tie-break within one object
    uint32_t slot_ = 0;            // place in the index's collider list
    uint32_t cell_ = 0xFFFFFFFFu;  // grid cell holding it, if any
    bool queued_ = false;          // waits to be (re)placed in the grid
    bool large_ = false;           // in the list every query tests
};

}  // namespace hb
