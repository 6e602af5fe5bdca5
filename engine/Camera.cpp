/*
 * Converts between screen pixels and world units through one shared scale, and finds a world's
 * first usable camera.
 */
#include "engine/Camera.h"

#include "engine/Object.h"
#include "engine/World.h"

namespace hb {

float Camera::UnitsPerPixel() const {
    // Size 5 on a screen 1080 pixels high gives 10 / 1080, about 0.0093.
    return screenSize.y > 0.0f ? 2.0f * orthographicSize / screenSize.y : 0.0f;
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec3 eye = GetObject().GetWorldPosition();
    const float k = UnitsPerPixel();
    return {eye.x + (screen.x - screenSize.x * 0.5f) * k, eye.y - (screen.y - screenSize.y * 0.5f) * k,
            eye.z};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 eye = GetObject().GetWorldPosition();
    const float k = UnitsPerPixel();
    // A zero scale, from an empty screen or zero orthographicSize, would divide by zero below;
    // every point maps to the centre instead.
    if (k == 0.0f) return {screenSize.x * 0.5f, screenSize.y * 0.5f};
    return {screenSize.x * 0.5f + (world.x - eye.x) / k, screenSize.y * 0.5f - (world.y - eye.y) / k};
}

Camera* Camera::Main(World& world) {
    for (const Ref<Component>& r : world.cameras_) {
        auto* camera = static_cast<Camera*>(r.Get());
        if (camera && camera->IsActiveAndEnabled()) return camera;
    }
    return nullptr;
}

}  // namespace hb
