#pragma once
// A world with one canvas at the reference size and the UI raycaster installed,
// plus helpers to add elements and to tap like a player.

#include "engine/Input.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"

namespace hb::test {

class UiTestScene {
public:
    UiTestScene() {
        canvas.AddComponent<Canvas>();
        ui::InstallUiRaycaster(world);
    }

    /// An object with a UiRect (centre relative to its parent's centre) and an Image.
    Object& Element(const char* name, Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : &canvas);
        auto& rect = o.AddComponent<UiRect>();
        rect.position = position;
        rect.size = size;
        o.AddComponent<Image>();
        return o;
    }

    void Tap(Vec2 at) {
        world.GetInput().PushPointerDown(0, at);
        world.Frame(0.016f);
        world.GetInput().PushPointerUp(0, at);
        world.Frame(0.016f);
    }

    World world;
    Object& canvas = world.CreateObject("Canvas");
};

}  // namespace hb::test
