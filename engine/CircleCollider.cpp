/*
 * Holds a circle's radius, reports its changes and its end to the physics index, and computes
 * world values on demand.
 */
#include "engine/CircleCollider.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace hb {

CircleCollider::~CircleCollider() {
    GetWorld().GetPhysics().Remove(*this);
}

void CircleCollider::SetRadius(float radius) {
    radius_ = radius;
    GetWorld().GetPhysics().Queue(*this);
}

Vec2 CircleCollider::GetWorldCentre() const {
    const Vec3 p = GetObject().GetWorldPosition();
    return {p.x, p.y};
}

float CircleCollider::GetWorldRadius() const {
    // Mirroring keeps the sign: 0.5 at scale x -2 gives 1.
    return radius_ * std::fabs(GetObject().GetWorldScale().x);
}

}  // namespace hb
