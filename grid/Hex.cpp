/*
 * Converts cells to and from plane positions, and measures and prints them.
 */
#include "grid/Hex.h"

#include <cstdlib>

#include "grid/RoundHalfToEven.h"

namespace hb {

Hex::Hex(float q_, float r_) : q(RoundHalfToEven(q_)), r(RoundHalfToEven(r_)) {}

Hex Hex::FromPlanar(Vec2 planar) {
    // Inverts ToPlanar's basis: x = 4.33, y = 0 gives q = 2.5 / 2.5 = 1, r = 0.
    const float q = (planar.x * 0.57735026f + planar.y * -0.33333334f) / RADIUS;
    const float r = planar.y * 0.6666667f / RADIUS;
    return Hex(q, r);
}

Hex Hex::FromWorld(Vec3 world) {
    return FromPlanar(Vec2{world.x, world.y});
}

Vec2 Hex::ToPlanar() const {
    return Q_BASIS * static_cast<float>(q) + R_BASIS * static_cast<float>(r);
}

Vec3 Hex::ToWorld() const {
    const Vec2 p = ToPlanar();
    return Vec3{p.x, p.y, 0.0f};
}

void Hex::makeSimple() {
    q = (q > 0) - (q < 0);
    r = (r > 0) - (r < 0);
}

int Hex::DistanceTo(Hex to) const {
    // The three axis differences sum to twice the distance: (0;0) to (2;-1) gives (2 + 1 + 1) / 2
    // = 2.
    return (std::abs(q - to.q) + std::abs(q + r - to.q - to.r) + std::abs(r - to.r)) / 2;
}

std::string Hex::ToString() const {
    return "(" + std::to_string(q) + ";" + std::to_string(r) + ")";
}

}  // namespace hb
