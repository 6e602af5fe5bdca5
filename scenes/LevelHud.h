#pragma once
// LevelHud: the level's head-up display, view controls and screen effects, added to the
// level scene by its builder:
//
//   "LevelBackdrop"  canvas behind the network (sortingOrder -100): the hex backdrop,
//                    which the drag moves slowly the other way
//   "LevelHud"       canvas (sortingOrder 10):
//     dragPanel      the whole screen; LevelDragController pans the node panel
//     HealthPanel    heart, health bar, "4 / 6"      (VirusHealthController)
//     PowerPanel     power                           (VirusPowerController)
//     ComplexityPanel complexity                     (VirusComplexityController)
//     CurrencyPanel  currency                        (CurrencyController)
//     ZoomIn, ZoomOut buttons                        (CameraScaleController; a step
//                    refused at the bound flashes the button, RefusedTapFlash)
//     and on the canvas the BoardView: the free area the zoom and the drag keep the
//     network in (the screen less every bar, panel and button drawn over it)
//     the four ability buttons, bottom right         (LevelAbilityButtons)
//   "LevelEffects"   canvas (sortingOrder 50): the damage overlay with its distortion
//   "Blackout"       canvas (sortingOrder 100), hidden until "Blackout" (BlackoutController)
//   the main camera (made when the scene has none) is set to kCameraSize and carries
//   the GlitchEffect.
//
// Labels follow GameManager's language (English or Russian) when the HUD is built.

#include "engine/Math.h"
#include "engine/Ref.h"
#include "scenes/LevelAbilityButtons.h"

namespace hb {

class BlackoutController;
class BoardView;
class CameraScaleController;
class Camera;
class CurrencyController;
class GlitchEffect;
class LevelDragController;
class Object;
class VirusComplexityController;
class VirusHealthController;
class VirusPowerController;
class World;

/// The parts the level and its tests talk to, by handle: each answers "gone" once the
/// level scene is unloaded.
struct LevelHudParts {
    Ref<Object> backdrop;  ///< the moving background image
    Ref<Object> hud;       ///< the HUD canvas
    Ref<Object> dragPanel;
    Ref<Object> damageOverlay;
    Ref<Object> blackoutWrapper;
    Ref<Object> zoomIn;
    Ref<Object> zoomOut;
    Ref<VirusHealthController> health;
    Ref<VirusPowerController> power;
    Ref<VirusComplexityController> complexity;
    Ref<CurrencyController> currency;
    Ref<CameraScaleController> zoom;
    Ref<BoardView> view;
    Ref<LevelDragController> drag;
    Ref<BlackoutController> blackout;
    Ref<Camera> camera;
    Ref<GlitchEffect> glitch;
    LevelAbilityButtonsParts abilities;  ///< the four ability buttons, bottom right
};

class LevelHud {
public:
    /// Half the visible height of the level camera, in world units: about five rows of
    /// nodes at zoom 1, so that nodes and their figures stay big enough for a thumb on a
    /// phone; the zoom buttons show more.
    static constexpr float kCameraSize = 9.5f;

    /// Adds everything above. `nodesPanel` holds the level's nodes: the zoom scales it,
    /// the drag moves it, both within the screen's free area (BoardView, on the HUD
    /// canvas), which the whole network fills when the level opens.
    static LevelHudParts Build(World& world, Object& nodesPanel);
};

}  // namespace hb
