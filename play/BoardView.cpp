/*
 * Works out where the network fits beside the interface and moves its panel to suit. Measure()
 * gathers the free area in world units and the nodes' bounds in panel units; fitting, centring and
 * clamping start from that pair. Nothing is kept between calls, so each one sees the current
 * layout, at the price of measuring again. Screen pixels run downwards and world units upwards,
 * and the change between them happens in Measure().
 */
#include "play/BoardView.h"

#include <algorithm>
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScreenCover.h"
#include "play/Node.h"

namespace hb {

namespace {

/// The least shift along one axis that brings the board [lo, hi] within the rule against
/// the free area [from, to]: inside it when smaller, covering it when larger. Both rules
/// ask for a shift between the two that put one edge on the other.
float ClampShift(float lo, float hi, float from, float to) {
    // a puts the low edges together and b the high ones. A board [0, 4] in [1, 10] gives 1 and 6,
    // so it shifts by 1. A larger board [3, 15] gives -2 and -5 and shifts by -2. As a exceeds b
    // for a larger board, min and max keep the limits in the order std::clamp requires.
    const float a = from - lo, b = to - hi;
    return std::clamp(0.0f, std::min(a, b), std::max(a, b));
}

}  // namespace

Vec2 BoardView::ScreenSize() const {
    World& world = GetWorld();
    if (const Renderer* renderer = world.GetRenderer()) return renderer->ScreenSize();
    const Camera* camera = Camera::Main(world);
    return camera ? camera->screenSize : Vec2{};
}

float BoardView::UnitsPerPixel() const {
    const Camera* camera = Camera::Main(GetWorld());
    const float h = ScreenSize().y;
    // The orthographic size is half the visible height, hence the 2: a size of 5 on 900 pixels
    // gives 10 / 900, about 0.011 units per pixel.
    return camera && h > 0.0f ? 2.0f * camera->orthographicSize / h : 0.0f;
}

bool BoardView::IsReady() const {
    const Object* panel = nodesPanel.Get();
    const Vec2 screen = ScreenSize();
    if (panel == nullptr || Camera::Main(GetWorld()) == nullptr || screen.x <= 0.0f || screen.y <= 0.0f)
        return false;
    for (const Object* child : panel->GetChildren())
        if (!child->IsDestroyRequested() && child->GetComponent<Node>() != nullptr) return true;
    return false;
}

std::optional<BoardView::Measures> BoardView::Measure() const {
    Object* panel = nodesPanel.Get();
    World& world = GetWorld();
    const Camera* camera = Camera::Main(world);
    const Vec2 screen = ScreenSize();
    if (panel == nullptr || camera == nullptr || screen.x <= 0.0f || screen.y <= 0.0f) return std::nullopt;

    bool any = false;
    Vec2 lo{}, hi{};
    for (const Object* child : panel->GetChildren()) {
        if (child->IsDestroyRequested() || child->GetComponent<Node>() == nullptr) continue;
        const Vec3& p = child->GetTransform().localPosition;
        // The first node starts the box by itself; otherwise the panel's origin would be drawn
        // into the bounds.
        lo = any ? Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)} : Vec2{p.x, p.y};
        hi = any ? Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)} : Vec2{p.x, p.y};
        any = true;
    }
    if (!any) return std::nullopt;
    // The reach also gives a single node a box of 5 by 5, so the divisions by this size here and
    // in FitScale do not meet a zero.
    const Area nodes{{lo.x - kNodeReach, lo.y - kNodeReach}, {hi.x + kNodeReach, hi.y + kNodeReach}};

    std::vector<UiBox> cover = ui::CoverOverWorld(world, screen);
    // A box is held as centre and size, so 16 more pixels of size leave 8 clear on each side.
    for (UiBox& box : cover) box.size = box.size + Vec2{2.0f * kGapPixels, 2.0f * kGapPixels};
    const Vec2 size = nodes.Size();
    UiBox clear = ui::LargestClearBox(screen, cover, size.x / size.y);
    // A screen the HUD fills leaves the network the whole screen rather than nothing.
    if (clear.size.x < 1.0f || clear.size.y < 1.0f) clear = {screen * 0.5f, screen};

    const Vec3 eye = camera->GetObject().GetWorldPosition();
    const float k = 2.0f * camera->orthographicSize / screen.y;
    // Offsets are taken from the screen's middle, where the camera looks. At 1600x900 and a size
    // of 5, k is 1/90, so the pixel (800, 0) lies 5 units above the eye.
    auto toWorld = [&](Vec2 px) {
        return Vec2{eye.x + (px.x - screen.x * 0.5f) * k, eye.y - (px.y - screen.y * 0.5f) * k};
    };
    const Vec2 a = toWorld(clear.Min()), b = toWorld(clear.Max());
    // The box's top has the smaller pixel y but the larger world y, so the two y values change
    // places.
    return Measures{Area{{a.x, b.y}, {b.x, a.y}}, nodes, panel};
}

std::optional<BoardView::Area> BoardView::FreeArea() const {
    const auto m = Measure();
    if (!m) return std::nullopt;
    return m->free;
}

BoardView::Area BoardView::Placed(const Measures& m) {
    const Transform& t = m.panel->GetTransform();
    const Vec2 at{t.localPosition.x, t.localPosition.y};
    // Scale first, then position, as the panel applies them: bounds from -2.5 to 4.5 at scale 2
    // and position 3 become -2 to 12.
    const Vec2 lo{m.nodes.min.x * t.localScale.x, m.nodes.min.y * t.localScale.y};
    const Vec2 hi{m.nodes.max.x * t.localScale.x, m.nodes.max.y * t.localScale.y};
    return Area{at + lo, at + hi};
}

std::optional<BoardView::Area> BoardView::Board() const {
    const auto m = Measure();
    if (!m) return std::nullopt;
    return Placed(*m);
}

std::optional<float> BoardView::FitScale() const {
    const auto m = Measure();
    if (!m) return std::nullopt;
    const Vec2 free = m->free.Size(), nodes = m->nodes.Size();
    // The tighter axis decides: 16 by 9 free units for a network of 10 by 9 give 1.6 and 1.0, so
    // 1.0. The bounds are unscaled, which makes this the scale to set and not a factor on the
    // present one.
    return std::min(free.x / nodes.x, free.y / nodes.y);
}

void BoardView::Centre() {
    const auto m = Measure();
    if (!m) return;
    // With the middles together both of Clamp's rules hold, so no clamping has to follow.
    const Vec2 shift = m->free.Centre() - Placed(*m).Centre();
    const Vec3& p = m->panel->GetTransform().localPosition;
    m->panel->SetLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
}

void BoardView::Pan(Vec2 delta) {
    Object* panel = nodesPanel.Get();
    if (panel == nullptr) return;
    const Vec3& p = panel->GetTransform().localPosition;
    panel->SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z});
    // The full step is taken first and then corrected. If nothing can be measured, the step stands
    // as it is.
    Clamp();
}

void BoardView::Clamp() {
    const auto m = Measure();
    if (!m) return;
    const Area board = Placed(*m);
    const Vec3& p = m->panel->GetTransform().localPosition;
    // The axes are treated apart, so a wide, low network may have to cover the free area in x
    // while staying inside it in y.
    const float x = ClampShift(board.min.x, board.max.x, m->free.min.x, m->free.max.x);
    const float y = ClampShift(board.min.y, board.max.y, m->free.min.y, m->free.max.y);
    m->panel->SetLocalPosition({p.x + x, p.y + y, p.z});
}

}  // namespace hb
