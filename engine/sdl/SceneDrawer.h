#pragma once
// SceneDrawer: draws one frame of a World with an SDL renderer. Shared by the window
// renderer and the offscreen one.
//
// What is drawn, back to front:
//   0. canvases with a sortingOrder below 0 (backdrops), by order then creation;
//   1. the world: every active root object that is not a canvas, depth first in child
//      order (a parent under its children), through the main camera; an Image, a Slider
//      or a Text on a world object is drawn at the object's world position, scale and
//      turn. World sizes: a UiRect's size and a Text's fontSize count 100 to a local unit
//      (as on the canvas at 100 pixels per unit); an Image without a UiRect takes its
//      sprite's size from the catalogue (SpriteLibrary::WorldUnits);
//   2. the camera's ImageEffect pass (the glitch) over 0 and 1, when it changes the picture;
//   3. each other canvas, by sortingOrder then creation, its elements depth first; an image
//      with a "Custom/Distort" ImageMaterial first shifts what lies under it.
// Images: sprite (or plain box) x colour, cut by the fill (horizontal, vertical,
// radial). Buttons: a pressed button is drawn darker and nudged down, a button that
// is not interactable dims itself and everything under it. Sliders draw a track and a
// segmented fill (tinted by an Image on the same object). Texts: the game font at their
// size; world texts get a dark rim so figures read over anything.
//
// Engine-internal: only engine/sdl uses it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hb {

class Camera;
class Canvas;
class FontLibrary;
class Object;
class SpriteLibrary;
class TextureCache;
class World;

class SceneDrawer {
public:
    struct Stats {
        int images = 0;
        int texts = 0;
        int culled = 0;
        bool usedTarget = false;
    };

    SceneDrawer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    /// Draws `world` into the renderer's output (`w` x `h` pixels). Keeps every canvas's
    /// and the main camera's screen size current first.
    void Draw(World& world, int w, int h);

    TextureCache& Cache() { return *cache_; }

    /// Benchmarks: keep every copy the next Draw issues, so that ReplayRecording can issue
    /// the very same copies again without walking the world (the renderer's own cost).
    void RecordNextDraw();
    /// Clears and issues the recorded copies; false when nothing was recorded.
    bool ReplayRecording();
    /// Copies in the recording.
    size_t RecordedCount() const;
    const Stats& LastStats() const { return stats_; }
    /// The colour behind everything.
    Color clearColor{0.02f, 0.03f, 0.055f, 1.0f};

private:
    struct View;
    struct Quad;
    void DrawWorldObject(Object& o, const View& v, Color tint, std::vector<Canvas*>& canvases);
    void DrawUiObject(Object& o, Color tint);
    void DrawParts(Object& o, const Quad& q, float textScale, bool world, Color tint);
    void DrawImage(const class Image& img, const Quad& q, Color tint);
    void DrawSlider(const class Slider& s, const class Image* look, const Quad& q, Color tint);
    void DrawText(const class Text& t, const Quad& q, float textScale, bool world, Color tint);
    void DrawTexturedQuad(SDL_Texture* tex, int tw, int th, const Quad& q, float u0, float v0, float u1, float v1,
                          Color c);
    void DrawRadial(SDL_Texture* tex, const Quad& q, const class Image& img, float amount, Color c);
    void EnsureTargets(int w, int h);
    void ApplyDistortion(Object& o, const Quad& q, float offset);
    const std::vector<unsigned char>& DisplacementRows(const std::string& id);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextureCache> cache_;
    SDL_Texture* frame_ = nullptr;   // the frame, while effects need to read it back
    SDL_Texture* copy_ = nullptr;    // what an effect reads
    SDL_Texture* temp_ = nullptr;    // the glitch's middle step
    int targetW_ = 0;
    int targetH_ = 0;
    int screenW_ = 0;
    int screenH_ = 0;
    bool drawingToTarget_ = false;
    Object* pressed_ = nullptr;      // the button under a pointer that is down
    Stats stats_;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> displacementRows_;
    struct Recording;
    std::unique_ptr<Recording> recording_;
    bool recordNext_ = false;
};

}  // namespace hb
