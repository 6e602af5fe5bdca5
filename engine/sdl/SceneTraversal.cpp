/*
 * Turns a world's active objects into draw commands. Walk sorts the roots into canvases and world
 * objects, then runs two recursive descents: world objects are projected through the camera view,
 * while canvas elements take their boxes from UiRect. Both reduce an element to a ScreenQuad and a
 * text scale and hand it to Parts, which does the drawing for both. Command order is depth order,
 * so the steps of Walk cannot be swapped. live_ and deferLive_ are not reset afterwards, so an
 * instance serves one Walk.
 */
#include "engine/sdl/SceneTraversal.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/sdl/ImageMaterial.h"
#include "engine/sdl/PostProcess.h"
#include "engine/sdl/SliderArt.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextLayout.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace hb {

namespace {

constexpr float kPixelsPerUnit = 100.0f;
constexpr float kPi = 3.14159265358979f;
constexpr float kWorldCullMargin = 64.0f;  // texts may reach past their box

// Pressed and disabled looks of a button, applied to it and everything under it.
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1.0f};
constexpr Color kDisabledTint{0.42f, 0.45f, 0.5f, 0.6f};
// The keyboard focus: a bright ring just outside the button, drawn over it and its parts.
constexpr Color kFocusRing{0.93f, 1.0f, 1.0f, 0.95f};
constexpr float kFocusRingGap = 6.0f;        // pixels between the button's box and the ring
constexpr float kFocusRingThickness = 3.0f;  // pixels

// The serial breaks ties, so canvases of equal order keep a fixed order from frame to frame.
bool ByOrder(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->GetObject().GetSerial() < b->GetObject().GetSerial();
}

}  // namespace

void SceneTraversal::Walk(World& world, int w, int h) {
    screenW_ = static_cast<float>(w);
    screenH_ = static_cast<float>(h);
    painter_.SetScreen(screenW_, screenH_);
    const Vec2 screen{screenW_, screenH_};

    std::vector<Canvas*> canvases;
    std::vector<Object*> worldRoots;
    for (Object* o : world.RootObjects()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            // Set before the active test, so a hidden root canvas also has the current size.
            canvas->SetScreenSize(screen);
            if (o->IsActiveSelf()) canvases.push_back(canvas);
        } else if (o->IsActiveSelf()) {
            worldRoots.push_back(o);
        }
    }

    View view;
    view.w = screen.x;
    view.h = screen.y;
    const Material* glitch = nullptr;
    if (Camera* camera = Camera::Main(world)) {
        camera->screenSize = screen;
        view.eye = camera->GetObject().GetWorldPosition();
        // ToScreen and WorldObject divide by this, hence the floor above zero.
        view.unitsPerPixel = std::max(camera->UnitsPerPixel(), 1e-6f);
        // When several enabled effects return a material, the last one wins: the frame takes a
        // single glitch pass.
        for (auto* effect : camera->GetObject().GetComponents<ImageEffect>())
            if (effect->IsActiveAndEnabled())
                if (const Material* m = effect->OnRenderImage()) glitch = m;
    } else {
        // Without a camera the view is 10 units high: on a 1000 pixel screen, 0.01 units per
        // pixel.
        view.unitsPerPixel = 10.0f / std::max(screen.y, 1.0f);
    }

    // Canvases below order 0 are backdrops: they lie behind the world, in the camera's image.
    std::stable_sort(canvases.begin(), canvases.end(), ByOrder);
    size_t firstFront = 0;
    while (firstFront < canvases.size() && canvases[firstFront]->sortingOrder < 0)
        UiObject(canvases[firstFront++]->GetObject(), Color{});
    // The backdrops are already in the list; left here, the loop over the front canvases would
    // draw them a second time.
    canvases.erase(canvases.begin(), canvases.begin() + static_cast<std::ptrdiff_t>(firstFront));

    for (Object* root : worldRoots) WorldObject(*root, view, canvases);
    list_.EndBoard();
    // From here WorldObject draws live objects instead of setting them aside. Left on, the flag
    // would make it append to live_ while the loop below iterates over it, and nothing live would
    // be drawn.
    deferLive_ = false;
    for (Object* live : live_) WorldObject(*live, view, canvases);
    // Taken before the glitch and the front canvases add commands, so it marks where the live
    // parts end.
    const size_t liveEnd = list_.commands.size();

    if (glitch && postprocess::GlitchIsVisible(*glitch, screen.y)) list_.Glitch(*glitch);

    // World objects may have brought canvases of their own.
    std::stable_sort(canvases.begin(), canvases.end(), ByOrder);
    for (Canvas* canvas : canvases) {
        // Canvases found inside the world were not among the roots, so they get their size here,
        // before their boxes are read.
        canvas->SetScreenSize(screen);
        UiObject(canvas->GetObject(), Color{});
    }
    // Comes last because it needs the commands that follow the live parts.
    list_.SettleLive(liveEnd);
}

// An inactive object hides its whole subtree. A canvas met on the way is only collected: its
// children are left to UiObject, which Walk calls once the world is done.
void SceneTraversal::WorldObject(Object& o, const View& v, std::vector<Canvas*>& canvases) {
    if (!o.IsActiveSelf()) return;
    if (deferLive_ && o.IsDrawnLive()) {
        live_.push_back(&o);
        return;
    }
    if (auto* canvas = o.GetComponent<Canvas>()) {
        canvases.push_back(canvas);
        return;
    }
    bool drawable = false;
    // Any such component counts here, even a disabled one; Parts does the filtering by enabled
    // state.
    for (const auto& c : o.GetAllComponents()) {
        if (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Text*>(c.get()) ||
            dynamic_cast<const Slider*>(c.get())) {
            drawable = true;
            break;
        }
    }
    if (drawable) {
        const Vec3 p = o.GetWorldPosition();
        const Vec3 s = o.GetWorldScale();
        const float turn = o.GetWorldRotationZ() * kPi / 180.0f;
        Vec2 size;
        if (auto* rect = o.GetComponent<UiRect>()) {
            // A UiRect takes precedence over the sprite's own size: a 200 x 100 rect becomes 2 x 1
            // local units.
            size = rect->size * (1.0f / kPixelsPerUnit);
        } else if (auto* img = o.GetComponent<Image>(); img && img->sprite.IsSet()) {
            size = cache_.Sprites().WorldUnits(img->sprite.id);
        }
        // Half extents keep the sign of the scale, so a negative scale mirrors the picture.
        const float hx = size.x * 0.5f * s.x;
        const float hy = size.y * 0.5f * s.y;
        const float cs = std::cos(turn), sn = std::sin(turn);
        ScreenQuad q;
        q.c = v.ToScreen(p.x, p.y);
        // World x axis (turned) and the picture's downward axis (world -y, turned), in pixels.
        q.ax = {cs * hx / v.unitsPerPixel, -sn * hx / v.unitsPerPixel};
        // Screen y grows downward, which flips the sine's sign in ax. At a turn of 90 degrees ax
        // points up the screen and ay to the right, a counterclockwise turn.
        q.ay = {sn * hy / v.unitsPerPixel, cs * hy / v.unitsPerPixel};
        if (q.OffScreen(v.w, v.h, kWorldCullMargin)) {
            ++counts_.culled;
        } else {
            // World texts and rects are sized like the canvas, at 100 units per world unit.
            Parts(o, q, std::abs(s.y) / (v.unitsPerPixel * kPixelsPerUnit), true, Color{});
        }
    }
    for (Object* child : o.GetChildren()) WorldObject(*child, v, canvases);
}

// The tint is passed by value: it multiplies down the subtree and leaves siblings alone. The
// object's own parts go in first, then its children, then the focus ring, so the ring lies over
// them all.
void SceneTraversal::UiObject(Object& o, Color tint) {
    if (!o.IsActiveSelf()) return;
    bool pressed = false;
    bool focused = false;
    // A disabled or pressed look excludes the ring. The slider is asked only when the object has
    // no enabled button.
    if (auto* button = o.GetComponent<Button>(); button && button->IsEnabled()) {
        if (!button->interactable) {
            tint = Mul(tint, kDisabledTint);
        } else if (button->IsPressed()) {
            tint = Mul(tint, kPressedTint);
            pressed = true;
        } else {
            focused = button->HasKeyFocus();
        }
    } else if (auto* slider = o.GetComponent<Slider>();
               slider && slider->IsEnabled() && slider->interactable) {
        focused = o.GetWorld().GetInput().KeyFocus() == &o;
    }
    // An object holding a Canvas draws nothing itself; only its children are drawn.
    if (auto* rect = o.GetComponent<UiRect>(); rect && !o.GetComponent<Canvas>()) {
        const UiBox box = rect->ScreenBox();
        const Vec2 acc = rect->AccumulatedScale();
        ScreenQuad q;
        q.c = box.center;
        if (pressed) q.c.y += 2.0f;
        // The sign of the accumulated scale mirrors the quad: a box 80 wide under a scale of -1
        // gets ax.x = -40, which puts the picture's left edge on the right.
        q.ax = {(acc.x < 0.0f ? -0.5f : 0.5f) * box.size.x, 0.0f};
        q.ay = {0.0f, (acc.y < 0.0f ? -0.5f : 0.5f) * box.size.y};
        const Canvas* canvas = rect->GetCanvas();
        const float textScale = (canvas ? canvas->ScaleFactor() : 1.0f) * std::abs(acc.y);
        if (q.OffScreen(screenW_, screenH_, 0.0f)) {
            ++counts_.culled;
        } else {
            // Issued before Parts, so the shift affects what is already drawn beneath and not this
            // element's own image.
            if (auto* m = o.GetComponent<ImageMaterial>();
                m && m->IsEnabled() && m->material.Shader() == shaders::kDistort) {
                const float offset = m->material.GetVector("_Params").x;
                if (offset != 0.0f) {
                    const ScreenQuad::Box b = q.Bounds();
                    PixelRect area{static_cast<int>(std::max(0.0f, b.x0)),
                                   static_cast<int>(std::max(0.0f, b.y0)), 0, 0};
                    // The size is measured from the clamped corner: a box from x -20 to 100 gives
                    // x 0 and width 100. The OffScreen test above keeps it from going negative.
                    area.w = static_cast<int>(std::min(screenW_, b.x1)) - area.x;
                    area.h = static_cast<int>(std::min(screenH_, b.y1)) - area.y;
                    list_.Distort(area, offset);
                }
            }
            Parts(o, q, textScale, false, tint);
        }
    }
    for (Object* child : o.GetChildren()) UiObject(*child, tint);
    if (focused)
        if (auto* rect = o.GetComponent<UiRect>()) FocusRing(rect->ScreenBox());
}

void SceneTraversal::FocusRing(const UiBox& box) {
    // Half extents to the middle of the bars. A 200 x 60 box gives hx 106, hy 36 and t 1.5: the
    // top and bottom bars are 215 long, the side bars 69. The side bars stop where the others
    // begin, so the translucent corners are not blended twice.
    const float hx = 0.5f * box.size.x + kFocusRingGap, hy = 0.5f * box.size.y + kFocusRingGap;
    const float t = 0.5f * kFocusRingThickness;
    const Vec2 c = box.center;
    const ScreenQuad bars[] = {
        {{c.x, c.y - hy}, {hx + t, 0.0f}, {0.0f, t}},  // top
        {{c.x, c.y + hy}, {hx + t, 0.0f}, {0.0f, t}},  // bottom
        {{c.x - hx, c.y}, {t, 0.0f}, {0.0f, hy - t}},  // left
        {{c.x + hx, c.y}, {t, 0.0f}, {0.0f, hy - t}},  // right
    };
    for (const ScreenQuad& bar : bars) painter_.Plain(bar, 0.0f, 0.0f, 1.0f, 1.0f, kFocusRing);
}

// Draws the first enabled component of each kind. A slider takes over the image, which may be
// null, so the image is not painted separately; text goes on top of either.
void SceneTraversal::Parts(Object& o, const ScreenQuad& q, float textScale, bool world, Color tint) {
    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Text* text = nullptr;
    for (const auto& c : o.GetAllComponents()) {
        if (!c->IsEnabled()) continue;
        if (!image)
            if (auto* i = dynamic_cast<const Image*>(c.get())) image = i;
        if (!slider)
            if (auto* s = dynamic_cast<const Slider*>(c.get())) slider = s;
        if (!text)
            if (auto* t = dynamic_cast<const Text*>(c.get())) text = t;
    }
    if (slider) {
        SliderArt::Paint(painter_, *slider, image, q, tint);
    } else if (image) {
        painter_.PaintImage(*image, q, tint);
    }
    if (text) TextLayout::Paint(list_, cache_, counts_.texts, *text, q, textScale, world, tint);
}

}  // namespace hb
