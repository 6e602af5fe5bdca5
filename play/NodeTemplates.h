#pragma once
// NodeTemplates: the node and connector templates of a level, built from the content.
//
// A node template (one per node kind of content/nodes.json) builds:
//
//   "Node_<kind>"           Node, NodeTypeController (the kind's NodeSO), SpriteController,
//                           DetectionController, CircleCollider, ConnectionController,
//                           CoreCheatKey (cores only), NodeInput (the kind's help dialog),
//                           NodeSoundListener, FirstEncounterListener
//     NodeGlowWhenInDanger  Image "node_glow_danger"          hidden
//     NodeGlow              Image "node_glow"                 hidden
//     MainImageBack         Image "node_back"                 hidden
//     MainImage             Image "node_<kind>"               hidden
//     AlertTrace            Image "node_alert_trace"          hidden (a node the alert threw back)
//     DisconnectedOverlay   Image "node_disconnected_overlay" shown
//     UnavailableOverlay    Image "node_unavailable_overlay"  shown, scale 1.32
//     HoldRing              Image "node_hold_ring", radial fill from the top   hidden
//                           (NodeInput fills it while the node is held)
//     HealthText            Text, empty, above the picture   (not on "empty" and "start":
//     DamageText            Text, empty, at its lower left    nothing to show)
//     BonusHealthText       Text, empty, at its lower right
//     DefenceCount          Text, empty, red, at its upper right
//
// No figure covers a picture, the node's own or a neighbour's, with up to three characters.
//
// Children are listed back to front. Positions are in the node's local units (the
// generator scales nodes by 1.6): a node's collider has radius 1.25, 2.0 world units at
// scale 1, so adjacent nodes (4.33 apart) never share a tap; the neighbourhood radius
// (DetectionController.checkSphereRadius 4.0, plus that collider) reaches 6.0: the
// adjacent cells and not the next ring (7.5 away), at every zoom.
//
// The connector template builds:
//
//   "Connector"             ConnectorController
//     DisabledImage         Image "connector_disabled", fill 1, shown
//     EnabledImage          Image "connector_enabled", fill 0, hidden
//     DisabledOverlay       Image "connector_overlay", shown
//     AlertTraceImage       Image "connector_alert_trace", hidden (an open link the alert shut)
//     EndA, EndB            CircleCollider each, at the two ends of the link
//
// in connector units (the generator scales links by 0.02, local up from `first` to
// `second`). The colliders sit symmetrically 2.17 world units either side of the link's
// pivot, so a half turn keeps them in place, each within 0.47 of its node's centre: the
// connector sphere of a node (1.0 at zoom 1, scaled with the zoom) then finds exactly its
// own links at every zoom.

#include <string>
#include <string_view>

#include "engine/Template.h"
#include "grid/NodeTemplateKind.h"

namespace hb {

class ContentDatabase;
struct DialogSO;
struct NodeSO;

class NodeTemplates {
public:
    // Child object names.
    static constexpr const char* kNodeGlowWhenInDanger = "NodeGlowWhenInDanger";
    static constexpr const char* kNodeGlow = "NodeGlow";
    static constexpr const char* kMainImageBack = "MainImageBack";
    static constexpr const char* kMainImage = "MainImage";
    static constexpr const char* kAlertTrace = "AlertTrace";
    static constexpr const char* kDisconnectedOverlay = "DisconnectedOverlay";
    static constexpr const char* kUnavailableOverlay = "UnavailableOverlay";
    static constexpr const char* kHoldRing = "HoldRing";
    static constexpr const char* kHealthText = "HealthText";
    static constexpr const char* kDamageText = "DamageText";
    static constexpr const char* kBonusHealthText = "BonusHealthText";
    static constexpr const char* kDefenceCount = "DefenceCount";
    static constexpr const char* kEnabledImage = "EnabledImage";
    static constexpr const char* kDisabledImage = "DisabledImage";
    static constexpr const char* kDisabledOverlay = "DisabledOverlay";
    static constexpr const char* kAlertTraceImage = "AlertTraceImage";

    /// Node collider radius in node units (2.0 world units at node scale 1.6, zoom 1).
    static constexpr float kNodeColliderRadius = 1.25f;
    /// Where a link's end colliders sit from its pivot, and their radius, in world units.
    static constexpr float kConnectorEndOffset = 2.17f;
    static constexpr float kConnectorEndRadius = 0.5f;

    /// The content node kind ("empty", "core_act2", "security_l1", ...) of a generator
    /// template field.
    static std::string_view ContentKindOf(NodeTemplateKind kind);

    /// The template of a content node kind. A kind the content lacks gives a template
    /// without a build step (the generator then has nothing to create) and an error line.
    static Template ForKind(const ContentDatabase& content, std::string_view kind);
    /// The template of a node kind with the given record (owned by the caller, alive as
    /// long as the template's nodes) and help dialog (may be none).
    static Template ForRecord(std::string_view kind, NodeSO* record, DialogSO* helpDialog);
    static Template ForTemplateKind(const ContentDatabase& content, NodeTemplateKind kind);
    static Template Connector();
};

}  // namespace hb
