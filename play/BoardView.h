#pragma once
// BoardView: where the level's network may be seen and reached. The zoom
// (CameraScaleController) and the drag (LevelDragController) ask it.
//
// The free area is the screen less the interface drawn over the network: the boxes of the
// HUD's bars, panels and buttons as they are laid out on this screen right now
// (ui::CoverOverWorld), of which the free area is the largest clear rectangle in which the
// whole network shows biggest. The network's bounds are its nodes' centres with
// kNodeReach around each, so that a node at the edge shows whole, glow and figures.
//
//   FitScale   the zoom at which the whole network fills the free area
//   Centre     the network's middle on the free area's middle
//   Clamp      along each axis, a network smaller than the free area stays inside it; a
//              larger one keeps the free area covered: its edge can be brought in, never
//              pushed out of sight
//
// The nodes panel is a root object (its local position and scale are its world ones).

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class BoardView : public Component {
public:
    Ref<Object> nodesPanel;

    /// Panel units around a node's centre that belong to the network's bounds: half a node
    /// (1.6 × its 2.7 glow) with its figures below.
    static constexpr float kNodeReach = 2.5f;
    /// Screen pixels kept clear around every box of the HUD.
    static constexpr float kGapPixels = 8.0f;

    /// A box in world units (y up).
    struct Area {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        Vec2 Centre() const { return (min + max) * 0.5f; }
    };

    /// Whether the view can be worked out: a panel with nodes, a main camera, a screen.
    /// Cheap; the measures below ask the HUD's layout afresh each time.
    bool IsReady() const;
    /// The screen the camera draws on, in pixels (the renderer's, else the camera's).
    Vec2 ScreenSize() const;
    /// World units per screen pixel (0 without a camera).
    float UnitsPerPixel() const;
    /// The free area in world units; nullopt when not ready.
    std::optional<Area> FreeArea() const;
    /// The network's bounds in world units at the panel's scale and place; nullopt when not ready.
    std::optional<Area> Board() const;
    /// The panel scale at which the whole network fills the free area; nullopt when not ready.
    std::optional<float> FitScale() const;

    /// Puts the network's middle on the free area's middle.
    void Centre();
    /// Moves the panel by `delta` world units, as far as Clamp lets it.
    void Pan(Vec2 delta);
    /// Brings the panel back within the bounds above (nothing when not ready).
    void Clamp();

private:
    struct Measures {
        Area free;   // world units
        Area nodes;  // panel units, unscaled, with kNodeReach
        Object* panel;
    };
    std::optional<Measures> Measure() const;
    static Area Placed(const Measures& m);
};

}  // namespace hb
