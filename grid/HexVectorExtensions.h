#pragma once
// Conversions between world positions, plane positions and cells.

#include "engine/Math.h"
#include "grid/Hex.h"

namespace hb::HexVectorExtensions {

/// (x, y): z is dropped.
Vec2 WorldToPlanar(Vec3 world);
/// (x, y, 0).
Vec3 PlanarToWorld(Vec2 planar);
/// Same as Hex::FromWorld.
Hex ToHex(Vec3 world);
/// Same as Hex::FromPlanar.
Hex ToHex(Vec2 planar);

}  // namespace hb::HexVectorExtensions
