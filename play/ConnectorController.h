#pragma once
// ConnectorController: the look of one link between two nodes. A link is drawn shut or
// open; opening fills the lit image from the end of the node that opened it, in
// timeForDisablingAnimation seconds. The link's local up axis points from `first` to
// `second` when created; opened from its `second` end it is turned by half a turn (and
// marked), so the fill always runs away from the opening node. Shutting turns it back.
//
// A forced shut (the alert's) of an open link leaves the link's trace shown, in the
// alert's colours, until the link opens again: the player's path stays readable.
//
// The pictures are the template's child images; this class only shows, hides, fills and
// turns them.

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "grid/Connector.h"

namespace hb {

class Image;

class ConnectorController : public Component {
public:
    Connector connector;                     ///< the link's two cells, relative to the start cell
    Ref<Image> enabledImage;                 ///< the lit link, filled 0..1 along its length
    Ref<Image> disabledImage;                ///< the unlit link
    Ref<Image> disabledOverlayImage;         ///< cover shown while the link is shut
    Ref<Image> alertTraceImage;              ///< optional; an open link the alert shut
    float timeForDisablingAnimation = 0.7f;  ///< seconds of the opening fill
    bool isEnabled = false;
    bool forceDisable = false;  ///< a forced shut is in progress

    /// Opens the link with the fill, unless it is open. `nodePosition` is the local
    /// position (within the level container) of the node whose connection opens it.
    void EnableConnector(Vec3 nodePosition);
    /// Shuts the link, unless it is shut; with forceDisable set, leaves its trace.
    void DisableConnector(Vec3 nodePosition);
    /// Shuts the link, ends a running fill at its next frame with the fill at 0, and
    /// leaves the trace of the open link.
    void ForceDisableConnector(Vec3 nodePosition);
    /// Open at once, fully filled, no animation, no turn.
    void SimpleEnableConnector();
    void SetConnector(const Connector& newConnector) { connector = newConnector; }
    const Connector& GetConnector() const { return connector; }

    void RotateOnDisable(Vec3 nodePosition);
    Task smoothConnect();

private:
    bool fillInterrupted_ = false;  // a forced shut hit the running fill
    CoroutineId fill_ = 0;
};

}  // namespace hb
