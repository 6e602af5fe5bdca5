/*
 * Builds the recipes for a level's nodes and links: each Template pairs an object name with a
 * function that adds components and child objects to the object it is given. The kind-based entry
 * points all narrow down to ForRecord, which captures what its build function needs, while
 * Connector needs no content at all. A build function also stores pointers to the new children in
 * the SpriteController, NodeInput or ConnectorController that works with them. Nothing is created
 * until that function runs.
 */
#include "play/NodeTemplates.h"

#include <string>

#include "engine/CircleCollider.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "grid/LevelAssembler.h"
#include "persistence/ContentDatabase.h"
#include "persistence/NodeSO.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/CoreCheatKey.h"
#include "play/DetectionController.h"
#include "play/Node.h"
#include "play/NodeInput.h"
#include "play/NodeListeners.h"
#include "play/NodeTypeController.h"
#include "play/SpriteController.h"
#include "shell/Palette.h"

namespace hb {

namespace {

Object& Child(Object& parent, const char* name, Vec3 localPosition = {}) {
    Object& child = parent.GetWorld().CreateObject(name, &parent);
    child.SetLocalPosition(localPosition);
    return child;
}

// The Image is added and given its sprite before the child is shown or hidden. Callers keep the
// address of the returned Image or of its object, so the child must live as long as the controller
// that points at it.
Image& Picture(Object& parent, const char* name, std::string sprite, bool shown) {
    Object& child = Child(parent, name);
    Image& image = child.AddComponent<Image>();
    image.sprite.id = std::move(sprite);
    child.SetActive(shown);
    return image;
}

Text& Figure(Object& parent, const char* name, Vec3 localPosition) {
    Object& child = Child(parent, name, localPosition);
    Text& text = child.AddComponent<Text>();
    text.alignment = TextAlignment::MiddleCenter;
    text.wrap = false;
    return text;
}

/// Nodes that never show health, damage or a heal bonus carry no figure texts.
bool HasFigures(std::string_view kind) {
    // Kinds are matched by their exact name, so a new kind gets the figures unless it is excluded
    // here.
    return kind != "empty" && kind != "start";
}

}  // namespace

std::string_view NodeTemplates::ContentKindOf(NodeTemplateKind kind) {
    return NodeContentKind(kind);
}

Template NodeTemplates::ForTemplateKind(const ContentDatabase& content, NodeTemplateKind kind) {
    return ForKind(content, ContentKindOf(kind));
}

Template NodeTemplates::ForKind(const ContentDatabase& content, std::string_view kind) {
    NodeSO* record = content.FindNode(kind);
    const std::string name = "Node_" + std::string(kind);
    if (record == nullptr) {
        Log::Error("NodeTemplates: the content has no node kind '" + std::string(kind) + "'");
        return Template{name, {}};
    }
    return ForRecord(kind, record, content.FindNodeHelpDialog(kind));
}

// The kind is only a view, so the strings made from it are built here and the lambda holds its own
// copies: "core_act2" gives the object name "Node_core_act2" and the main picture
// "node_core_act2". The record and the dialog are captured as bare pointers, so both must still be
// alive whenever the template is run.
Template NodeTemplates::ForRecord(std::string_view kind, NodeSO* record, DialogSO* helpDialog) {
    const std::string name = "Node_" + std::string(kind);
    const bool isStart = kind == "start";
    const bool figures = HasFigures(kind);
    const std::string mainSprite = "node_" + std::string(kind);

    return Template{
        name, [record, helpDialog, isStart, figures, mainSprite](Object& node) {
            node.AddComponent<Node>();
            // The record has to be in place before the ConnectionController is added below,
            // because that component reads it at creation.
            node.AddComponent<NodeTypeController>().currentType = record;
            auto& sprite = node.AddComponent<SpriteController>();
            node.AddComponent<DetectionController>();
            node.AddComponent<CircleCollider>(kNodeColliderRadius);
            node.AddComponent<ConnectionController>(isStart);
            // A null record is accepted here and counts as not being a core.
            if (record != nullptr && record->isCore) node.AddComponent<CoreCheatKey>();
            node.AddComponent<NodeInput>(helpDialog);
            node.AddComponent<NodeSoundListener>();
            node.AddComponent<FirstEncounterListener>();

            // Children are created back to front, so moving one of these lines changes which
            // picture covers which. The hold ring comes after the overlays, and the texts come
            // last.
            Object& dangerGlow = Picture(node, kNodeGlowWhenInDanger, "node_glow_danger", false).GetObject();
            Object& glow = Picture(node, kNodeGlow, "node_glow", false).GetObject();
            Object& back = Picture(node, kMainImageBack, "node_back", false).GetObject();
            Object& main = Picture(node, kMainImage, mainSprite, false).GetObject();
            Object& trace = Picture(node, kAlertTrace, "node_alert_trace", false).GetObject();
            // This overlay and the next are the only pictures that start shown, so a new node
            // begins covered by both.
            Object& disconnected =
                Picture(node, kDisconnectedOverlay, "node_disconnected_overlay", true).GetObject();
            Object& unavailable =
                Picture(node, kUnavailableOverlay, "node_unavailable_overlay", true).GetObject();
            // The scale is read from the SpriteController added above, which keeps the overlay's
            // starting size equal to the value that component holds.
            const float cover = sprite.unavailableOverlayScaleValue;
            unavailable.SetLocalScale({cover, cover, cover});
            Image& ring = Picture(node, kHoldRing, "node_hold_ring", false);
            ring.fillMethod = FillMethod::Radial360;
            ring.fillOrigin = 2;  // from the top, clockwise
            ring.fillClockwise = true;
            // The ring starts empty, since no hold has begun; NodeInput fills it through the
            // pointer set on the next line.
            ring.SetFillAmount(0.0f);
            node.GetComponent<NodeInput>()->holdRing = &ring;
            sprite.nodeGlowWhenInDanger = &dangerGlow;
            sprite.nodeGlow = &glow;
            sprite.mainImageBack = &back;
            sprite.mainImage = &main;
            sprite.alertTrace = &trace;
            sprite.disconnectedOverlay = &disconnected;
            sprite.unavailableOverlay = &unavailable;
            // The figures sit around the picture, never on it: in the pockets that the
            // hex grid leaves above the node, at its lower corners and at its upper right,
            // between the links and clear of the neighbours' pictures.
            if (figures) {
                // Offsets are in node units: at the node scale of 1.6 and zoom 1, 1.22 puts the
                // health text 1.952 world units above the centre. For kinds without figures these
                // three pointers stay as SpriteController initialises them, so code that uses them
                // must allow for that.
                sprite.nodeHealthText = &Figure(node, kHealthText, {0.0f, 1.22f, 0.0f});
                sprite.nodeDamageText = &Figure(node, kDamageText, {-1.0f, -1.0f, 0.0f});
                sprite.nodeBonusHealthText = &Figure(node, kBonusHealthText, {1.0f, -1.0f, 0.0f});
            }
            // This stands outside the test above because "empty" and "start" nodes get a defence
            // count too.
            Text& guards = Figure(node, kDefenceCount, {1.15f, 0.72f, 0.0f});
            guards.color = palette::kRed;  // the guards around, in the danger glow's colour
            sprite.nearestDefencesCount = &guards;
        }};
}

// A link starts out closed: the full disabled picture and its overlay show, while the enabled
// picture is both hidden and at fill 0. Opening it visibly therefore takes a change of visibility
// as well as of fill.
Template NodeTemplates::Connector() {
    return Template{"Connector", [](Object& link) {
                        auto& controller = link.AddComponent<ConnectorController>();
                        Image& disabled = Picture(link, kDisabledImage, "connector_disabled", true);
                        disabled.SetFillAmount(1.0f);
                        Image& enabled = Picture(link, kEnabledImage, "connector_enabled", false);
                        enabled.SetFillAmount(0.0f);
                        Image& overlay = Picture(link, kDisabledOverlay, "connector_overlay", true);
                        Image& trace = Picture(link, kAlertTraceImage, "connector_alert_trace", false);
                        controller.disabledImage = &disabled;
                        controller.enabledImage = &enabled;
                        controller.disabledOverlayImage = &overlay;
                        controller.alertTraceImage = &trace;
                        // In link units: the generator scales links by kConnectorScale.
                        const float offset = kConnectorEndOffset / LevelAssembler::kConnectorScale;
                        // Dividing by the link scale cancels it out again: at 0.02, the offset
                        // 2.17 becomes 108.5 and the radius 0.5 becomes 25 in link units, which
                        // come back to 2.17 and 0.5 in the world at zoom 1.
                        const float radius = kConnectorEndRadius / LevelAssembler::kConnectorScale;
                        Child(link, "EndA", {0.0f, -offset, 0.0f}).AddComponent<CircleCollider>(radius);
                        Child(link, "EndB", {0.0f, offset, 0.0f}).AddComponent<CircleCollider>(radius);
                    }};
}

}  // namespace hb
