#pragma once
// Camera: an orthographic view of the x/y plane, centred on its object's world
// position, looking down -z. Screen pixels have y down; world units have y up.

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

class World;

class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float orthographicSize = 5.0f;
    /// The size of the screen (window or render target) in pixels.
    Vec2 screenSize{1920.0f, 1080.0f};

    /// The world point under a screen pixel position (z is the camera's z).
    Vec3 ScreenToWorld(Vec2 screen) const;
    /// The screen pixel position of a world point.
    Vec2 WorldToScreen(Vec3 world) const;
    /// World units per screen pixel (0 for an empty screen).
    float UnitsPerPixel() const;

    /// The first active and enabled camera of `world`, in the order cameras were added;
    /// nullptr when there is none.
    static Camera* Main(World& world);
};

}  // namespace hb
