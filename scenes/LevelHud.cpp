/*
 * Builds everything the player sees around the network as four canvases, stacked by sorting order:
 * backdrop at -100, HUD at 10, damage effects at 50 and blackout at 100. Widgets come first and
 * controllers second, because each controller is handed the texts, sliders and overlays it works
 * on as soon as it is added. The controllers sit on the HUD canvas object and share one BoardView
 * and the nodes panel. The camera is set up last, and handles to the main pieces go back to the
 * caller in LevelHudParts.
 */
#include "scenes/LevelHud.h"

#include <string>

#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"
#include "play/BlackoutController.h"
#include "play/BoardLog.h"
#include "play/BoardView.h"
#include "play/CameraScaleController.h"
#include "play/CurrencyController.h"
#include "play/DamageEffectController.h"
#include "play/GlitchEffect.h"
#include "play/LevelDragController.h"
#include "play/VirusComplexityController.h"
#include "play/VirusHealthController.h"
#include "play/VirusPowerController.h"
#include "scenes/LevelAbilityButtons.h"
#include "scenes/StatChip.h"
#include "shell/Palette.h"
#include "shell/RefusedTapFlash.h"
#include "shell/ShellUi.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

// The terminal palette: one hue per quantity, the same as its icon.
using namespace palette;
using namespace ui;
using shellui::Label;

// The HUD, corner by corner: the virus at the top left (health over power and complexity),
// the currency at the top right, the zoom and the ability buttons at the bottom right.
constexpr float kMargin = 24.0f;
constexpr float kValueSize = 46.0f;
constexpr float kLabelSize = 24.0f;
constexpr Vec2 kHealthSize{600.0f, 136.0f};
// Two chips share the width of the health panel above them: 290 + 290 of its 600 units, which
// leaves 20 between them when one is aligned to each edge.
constexpr Vec2 kChipSize{290.0f, 108.0f};
constexpr Vec2 kCurrencySize{330.0f, 108.0f};
constexpr Vec2 kZoomSize{120.0f, 120.0f};
constexpr float kGap = 14.0f;  // between the panels of a corner

// Makes a button without any action: the listener is added in Build once the zoom controller
// exists. The pointer is caught by the outer picture, which carries the Button; the icon on top
// does not ask for it, so the whole 120 by 120 square answers a tap.
Object& ZoomButton(World& world, Object& hud, const char* name, Spot spot, const char* icon) {
    Object& o = Ui(world, &hud, name, spot);
    Picture(o, "button", kWhite, {.catchesPointer = true});
    o.AddComponent<Button>();
    Picture(Ui(world, &o, "Icon", Pin(at::kCentre, {76.0f, 76.0f})), icon, kWhite, {.keepAspect = true});
    return o;
}

}  // namespace

// `nodesPanel` goes to the drag, the view, the log and the zoom, so all four must be given the
// same object, or panning and scaling would act on different things. The main camera and its
// GlitchEffect are looked up before being made, so ones the scene already has are kept.
LevelHudParts LevelHud::Build(World& world, Object& nodesPanel) {
    LevelHudParts parts;

    // --- the backdrop, behind the network ---
    Canvas& back = MakeCanvas(world, "LevelBackdrop", -100);
    Object& backdrop = Ui(world, &back.GetObject(), "Backdrop", Pin(at::kCentre, {2600.0f, 1600.0f}));
    Picture(backdrop, "hexgrid", kWhite);
    parts.backdrop = &backdrop;

    // --- the HUD ---
    Canvas& hudCanvas = MakeCanvas(world, "LevelHud", 10);
    Object& hud = hudCanvas.GetObject();
    parts.hud = &hud;

    // The drag surface lies under every other element of the HUD, across any screen.
    Object& drag = Ui(world, &hud, "dragPanel", Pin(at::kCentre, {6000.0f, 6000.0f}));
    // The picture has zero alpha and shows nothing, but it catches the pointer, so a press that
    // hits no other element can start a drag. It is created before the panels and buttons to stay
    // beneath them; above them it would take their taps.
    Picture(drag, nullptr, Color{0.0f, 0.0f, 0.0f, 0.0f}, {.catchesPointer = true});
    auto& dragController = drag.AddComponent<LevelDragController>();
    dragController.nodePanelToMove = &nodesPanel;
    dragController.backgroundToMove = &backdrop;
    parts.dragPanel = &drag;
    parts.drag = &dragController;

    // Health, top left: [heart | label and "4 / 6" over the segmented bar].
    Object& health = Ui(world, &hud, "HealthPanel", Pin(at::kTopLeft, kHealthSize, {kMargin, kMargin}));
    Picture(health, "panel", kWhite);
    Run healthRow = Run::Row(at::kLeft, {20.0f, 0.0f}, 14.0f);
    Picture(Ui(world, &health, "Icon", healthRow.Next({92.0f, 92.0f})), "icon_health", kWhite,
            {.keepAspect = true});
    // Left edge shared by the label and the bar: inset 20, icon 92 and gap 14 give 126. The bar's
    // 452 units then end at 578, which leaves 22 to the panel's right edge, the same inset as the
    // value text. A change to the icon or the gap therefore needs a new bar width.
    const float wordsLeft = healthRow.Reached();
    Label(Ui(world, &health, "Label", Pin(at::kTopLeft, {260.0f, 36.0f}, {wordsLeft, 20.0f})),
          texts::kLevelHealth, kLabelSize, kLabel, TextAlignment::MiddleLeft);
    Text& healthText = Words(Ui(world, &health, "Value", Pin(at::kTopRight, {220.0f, 52.0f}, {22.0f, 12.0f})),
                             "0 / 0", kValueSize, kGreen, TextAlignment::MiddleRight);
    Object& bar = Ui(world, &health, "HealthBar", Pin(at::kBottomLeft, {452.0f, 34.0f}, {wordsLeft, 23.0f}));
    bar.AddComponent<Image>().color = kGreen;
    auto& slider = bar.AddComponent<Slider>();
    // The slider serves as a display: the player cannot move it, it steps in whole health points,
    // and with raycastTarget off below it does not take the pointer.
    slider.interactable = false;
    slider.SetWholeNumbers(true);
    bar.GetComponent<UiRect>()->raycastTarget = false;

    // Under it, power at its left edge and complexity at its right.
    Text& powerText = StatChip(world, hud, "PowerPanel", Below(health, kChipSize, kGap, Align::Start),
                               "icon_power", kYellow, texts::kLevelPower, kLabelSize)
                          .value;
    Text& complexityText = StatChip(world, hud, "ComplexityPanel", Below(health, kChipSize, kGap, Align::End),
                                    "icon_complexity", kViolet, texts::kLevelComplexity, kLabelSize)
                               .value;
    // The currency, top right.
    Text& currencyText =
        StatChip(world, hud, "CurrencyPanel", Pin(at::kTopRight, kCurrencySize, {kMargin, kMargin}),
                 "icon_currency", kAmber, texts::kLevelCrypto, kLabelSize)
            .value;

    // Zoom, bottom right, within a thumb's reach: out in the corner, in above it.
    Run zoomColumn = Run::Column(at::kBottomRight, {kMargin, kMargin}, 16.0f);
    // Each Next call moves the column on, so the order of these two calls decides who gets the
    // corner. The order in which the buttons are created below does not move them.
    const Spot zoomOutSpot = zoomColumn.Next(kZoomSize);
    const Spot zoomInSpot = zoomColumn.Next(kZoomSize);
    Object& zoomIn = ZoomButton(world, hud, "ZoomIn", zoomInSpot, "icon_zoom_in");
    Object& zoomOut = ZoomButton(world, hud, "ZoomOut", zoomOutSpot, "icon_zoom_out");
    parts.zoomIn = &zoomIn;
    parts.zoomOut = &zoomOut;

    // Active abilities, bottom right beside the zoom.
    parts.abilities = LevelAbilityButtons::Build(world, hud);

    // --- effects ---
    Canvas& effects = MakeCanvas(world, "LevelEffects", 50);
    Object& overlay = Ui(world, &effects.GetObject(), "DamageOverlay", Pin(at::kCentre, {2600.0f, 1300.0f}));
    Picture(overlay, "vignette", Color{1.0f, 0.12f, 0.25f, 0.9f});
    overlay.AddComponent<DamageEffectController>();
    // Starts hidden; the health controller receives this object further down. The vignette does
    // not ask for the pointer, so the HUD beneath stays usable while it shows.
    overlay.SetActive(false);
    parts.damageOverlay = &overlay;

    Canvas& blackoutCanvas = MakeCanvas(world, "Blackout", 100);
    Object& wrapper = blackoutCanvas.GetObject();
    Object& blackoutPanel = Ui(world, &wrapper, "BlackoutPanel", Pin(at::kCentre, {2600.0f, 1300.0f}));
    Picture(blackoutPanel, "vignette", Color{0.05f, 0.0f, 0.02f, 1.0f});
    blackoutPanel.AddComponent<DamageEffectController>();
    Object& fade = Ui(world, &wrapper, "BlackoutOverlay", Pin(at::kCentre, {6000.0f, 6000.0f}));
    // Starts transparent and is handed to BlackoutController as its overlay panel. It catches the
    // pointer, so while the wrapper is active it keeps taps from the canvases below, even before
    // anything dark is visible.
    Picture(fade, nullptr, Color{0.0f, 0.0f, 0.0f, 0.0f}, {.catchesPointer = true});
    Object& farewell = Ui(world, &wrapper, "BlackoutText", Pin(at::kCentre, {1600.0f, 120.0f}));
    Label(farewell, texts::kLevelTerminated, 64.0f, Color{kRed.r, kRed.g, kRed.b, 0.0f},
          TextAlignment::MiddleCenter);
    auto& animator = farewell.AddComponent<Animator>();
    // The text is created with alpha 0 and stays unseen for kFadeSeconds, then fades in over 1.5
    // seconds, so it is fully shown kFadeSeconds + 1.5 after the trigger. Trigger name and wait
    // both come from BlackoutController, which keeps the two in step.
    animator.AddTween(
        BlackoutController::kTrigger,
        Tweens::Sequence({Tweens::Wait(BlackoutController::kFadeSeconds), Tweens::Fade(0.0f, 1.0f, 1.5f)}));
    // Deactivated only after all its children are built. Left active, the wrapper's full-screen
    // pointer catcher would block the whole HUD.
    wrapper.SetActive(false);
    parts.blackoutWrapper = &wrapper;

    // --- controllers ---
    auto& healthController = hud.AddComponent<VirusHealthController>();
    healthController.damageOverlay = &overlay;
    healthController.healthBar = &slider;
    healthController.healthText = &healthText;
    auto& powerController = hud.AddComponent<VirusPowerController>();
    powerController.powerValueText = &powerText;
    auto& complexityController = hud.AddComponent<VirusComplexityController>();
    complexityController.complexityValueText = &complexityText;
    auto& currencyController = hud.AddComponent<CurrencyController>();
    currencyController.currencyCountText = &currencyText;
    auto& view = hud.AddComponent<BoardView>();
    view.nodesPanel = &nodesPanel;
    hud.AddComponent<BoardLog>().nodesPanel = &nodesPanel;
    // The drag controller was made with the drag surface, before the BoardView existed, so its
    // view can be filled in only here.
    dragController.view = &view;
    auto& zoom = hud.AddComponent<CameraScaleController>();
    zoom.nodesPanel = &nodesPanel;
    zoom.view = &view;
    Ref<CameraScaleController> zoomRef(&zoom);
    // A step the zoom refuses (at its bound) answers with the refusal flash.
    Ref<RefusedTapFlash> inRefused(&zoomIn.AddComponent<RefusedTapFlash>());
    Ref<RefusedTapFlash> outRefused(&zoomOut.AddComponent<RefusedTapFlash>());
    // The listeners outlive this call, so they capture handles by value and not the local
    // references. The zoom step runs first; only when it returns false, and the flash component
    // still exists, does the flash play.
    zoomIn.GetComponent<Button>()->AddListener(Ref<Component>(&zoom), [zoomRef, inRefused] {
        if (!zoomRef->IncreaseScale() && inRefused) inRefused->Play();
    });
    zoomOut.GetComponent<Button>()->AddListener(Ref<Component>(&zoom), [zoomRef, outRefused] {
        if (!zoomRef->DecreaseScale() && outRefused) outRefused->Play();
    });
    auto& blackout = hud.AddComponent<BlackoutController>();
    blackout.blackoutWrapper = &wrapper;
    blackout.blackoutPanel = &blackoutPanel;
    blackout.blackoutOverlayPanel = &fade;
    blackout.blackoutAnimator = &animator;
    parts.health = &healthController;
    parts.power = &powerController;
    parts.complexity = &complexityController;
    parts.currency = &currencyController;
    parts.zoom = &zoom;
    parts.view = &view;
    parts.blackout = &blackout;

    // --- the camera, looking at the start node, with the glitch ---
    Camera* camera = Camera::Main(world);
    if (!camera) {
        Object& eye = world.CreateObject("Main Camera");
        eye.SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &eye.AddComponent<Camera>();
    }
    // This is LevelHud's own kCameraSize, 9.5. It replaces the size of a camera the scene already
    // had, such as the 12 given by BuildLevelScene.
    camera->orthographicSize = kCameraSize;
    GlitchEffect* glitch = camera->GetObject().GetComponent<GlitchEffect>();
    if (!glitch) {
        // Now and then the network tears or flips; no constant colour fringe (it would
        // blur the figures, and costs a full-screen pass every frame on a phone).
        glitch = &camera->GetObject().AddComponent<GlitchEffect>();
        // These values are set only on a GlitchEffect made here; one already on the camera keeps
        // its own settings.
        glitch->intensity = 0.25f;
        glitch->flipIntensity = 0.05f;
        glitch->colorIntensity = 0.0f;
    }
    parts.camera = camera;
    parts.glitch = glitch;
    return parts;
}

}  // namespace hb
