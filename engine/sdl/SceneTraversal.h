#pragma once
// SceneTraversal: walks a World and writes its frame into a DrawList, back to front:
//   0. canvases with a sortingOrder below 0 (backdrops), by order then creation;
//   1. the world: every active root object that is not a canvas, depth first in child
//      order (a parent under its children), through the main camera; the objects drawn
//      live (Object::SetDrawnLive) and their children wait until the rest of the world
//      is drawn, which ends the board (DrawList::boardEnd), and come after it in the order
//      they were met (and after everything, when nothing later touches them:
//      DrawList::SettleLive). An Image, a Slider
//      or a Text on a world object is drawn at the object's world position, scale and
//      turn. World sizes: a UiRect's size and a Text's fontSize count 100 to a local unit
//      (as on the canvas at 100 pixels per unit); an Image without a UiRect takes its
//      sprite's size from the catalogue (SpriteLibrary::WorldUnits);
//   2. the camera's ImageEffect pass (the glitch) over 0 and 1, when it changes the picture;
//   3. each other canvas, by sortingOrder then creation, its elements depth first; an image
//      with a "Custom/Distort" ImageMaterial first shifts what lies under it.
// Culling: an element whose box misses the screen is left out (world elements get a
// margin, as texts may reach past their box), its children are still walked.
// Buttons: a pressed one (Button::IsPressed) is drawn darker and nudged down, one that is
// not interactable dims itself and everything under it.
//
// It keeps every canvas's and the main camera's screen size current as it goes.
//
// Engine-internal: only engine/sdl uses it.

#include <vector>

#include "engine/Math.h"
#include "engine/sdl/QuadPainter.h"

namespace hb {

class Canvas;
class Material;
class Object;
class TextureCache;
class World;
struct DrawList;
struct ScreenQuad;
struct UiBox;

class SceneTraversal {
public:
    struct Counts {
        int images = 0;
        int texts = 0;
        int culled = 0;
    };

    SceneTraversal(DrawList& list, TextureCache& cache, Counts& counts)
        : list_(list), cache_(cache), counts_(counts), painter_(list, cache, counts.images) {}

    /// Writes the frame of `world` at `w` x `h` pixels into the list (after Begin).
    void Walk(World& world, int w, int h);

private:
    /// How the world maps onto the screen: the main camera, or a default view.
    struct View {
        Vec3 eye;
        float unitsPerPixel = 0.01f;
        float w = 0.0f;
        float h = 0.0f;
        Vec2 ToScreen(float x, float y) const {
            return {w * 0.5f + (x - eye.x) / unitsPerPixel, h * 0.5f - (y - eye.y) / unitsPerPixel};
        }
    };

    void WorldObject(Object& o, const View& v, std::vector<Canvas*>& canvases);
    void UiObject(Object& o, Color tint);
    /// The keyboard focus's ring around a button's screen box.
    void FocusRing(const UiBox& box);
    void Parts(Object& o, const ScreenQuad& q, float textScale, bool world, Color tint);

    DrawList& list_;
    std::vector<Object*> live_;  // world objects drawn after the board
    bool deferLive_ = true;
    TextureCache& cache_;
    Counts& counts_;
    QuadPainter painter_;
    float screenW_ = 0.0f;
    float screenH_ = 0.0f;
};

}  // namespace hb
