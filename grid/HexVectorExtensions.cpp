/*
 * Free-function forms of the world, plane and cell conversions; both ToHex overloads leave the
 * rounding to Hex.
 */
#include "grid/HexVectorExtensions.h"

namespace hb::HexVectorExtensions {

Vec2 WorldToPlanar(Vec3 world) {
    return Vec2{world.x, world.y};
}

Vec3 PlanarToWorld(Vec2 planar) {
    return Vec3{planar.x, planar.y, 0.0f};
}

Hex ToHex(Vec3 world) {
    return Hex::FromWorld(world);
}

Hex ToHex(Vec2 planar) {
    return Hex::FromPlanar(planar);
}

}  // namespace hb::HexVectorExtensions
