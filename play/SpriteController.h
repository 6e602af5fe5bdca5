#pragma once
// SpriteController: a node's look follows its state. Hidden while disconnected, uncovered
// with a 0.7 s shrink of its cover when it becomes available, showing its health, damage,
// heal bonus and the count of live security nodes around it while connected, covered when
// hacked or shut. When the alert throws a connected node back, it keeps its picture and
// takes on the alert's trace (grown in over 2 s) until it is connected again: the
// player's path stays readable, in the alert's colours. A template without a trace
// covers the node again instead (the disconnected cover grown in over 2 s).
//
// Every picture and text style belongs to the node template: this class only shows,
// hides and scales the template's child objects and writes its texts. A picture part is
// a child object (shown = active); a text part is a child's Text. Optional parts may be
// empty and every operation on them then does nothing.
//
// Look by state, as the operations leave it:
//   state           main picture  unavailableOverlay  disconnectedOverlay  glow        figures
//   disconnected    template      template            template             template    template
//   available       shown         hidden after 0.7 s  unchanged            unchanged   unchanged
//   connected       shown         hidden              hidden               danger/own  shown
//   hacked          shown         shown at 1.32       hidden               none        hidden, no count
//   unavailable     unchanged     shown at 1.32       unchanged            none        unchanged
//   thrown back     unchanged     unchanged           unchanged            none        empty
//                   and the alertTrace grows in over 2 s (hidden again once connected)

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class ConnectionController;
class Object;
class Text;

class SpriteController : public Component {
public:
    Ref<Object> mainImage;
    Ref<Object> mainImageBack;        ///< optional; shown and hidden with mainImage
    Ref<Object> unavailableOverlay;   ///< cover of a hacked or shut node; the opening shutter
    Ref<Object> disconnectedOverlay;  ///< cover of a node that is not reachable
    Ref<Object> alertTrace;           ///< optional; the mark of a node the alert threw back
    Ref<Text> nodeHealthText;         ///< optional
    Ref<Text> nodeDamageText;         ///< optional
    Ref<Text> nodeBonusHealthText;    ///< optional; "+" and the bonus
    Ref<Text> nearestDefencesCount;   ///< optional
    Ref<Object> nodeGlowWhenInDanger;
    Ref<Object> nodeGlow;
    float unavailableOverlayScaleValue = 1.32f;
    CoroutineId currentCoroutine = 0;  ///< the opening (or disconnection) animation, or 0
    bool isAnimationOn = true;

    static constexpr float kOpeningSeconds = 0.7f;
    static constexpr float kDisconnectSeconds = 2.0f;

    /// Reads the animation flag from the game state.
    void Awake() override;

    void EnableForConnectVisualization();
    void ConnectToCurrentNode(int damageOnHackStep, int nodeHealth, int nodeBonusHealth, bool isHacked);
    void UpdateNodeDamageAndHealthVisualization(int damageOnHackStep, int nodeHealth, int nodeBonusHealth);
    /// `nodeHealthPercentage` is passed along; nothing shows it.
    void HackCurrentNode(bool isHacked, float nodeHealthPercentage, int nodeHealth);
    void NullifyCurrentNode(bool isHacked);
    /// Covers the node (hacked or shut); stops a running opening animation.
    void DisableForConnect();
    /// The alert threw the node back: figures emptied, no glow, the trace (or the cover).
    void RevertConnection();
    void Disconnect();
    void DisableHealthAndDamage();
    void UpdateDefencesCount(bool forceZeroDefenceCount);
    void UpdateDefencesCountOnDefenceHacked();
    void UpdateNearestDefenceCountText(std::string_view text);
    /// Nothing on a hacked or unavailable node; otherwise one glow, the other hidden.
    void UpdateDefenceCountGlow(bool isDangerNear);
    void ShowNodeGlow();
    void ShowNodeInDangerGlow();
    void HideAllGlows();
    /// Shown at the uniform scale unavailableOverlayScaleValue, or hidden.
    void SetUnavailableOverlay(bool visible);
    void HideDisabledOverlay();
    void SetMainImageVisibility(bool visible);
    /// The figure in decimal; empty for 0 or less.
    void UpdateNodeHealthText(int health);
    void UpdateNodeDamageText(int damage);
    /// "+" and the bonus when it is not 0, else empty.
    void UpdateNodeBonusHealthText(int bonus);
    void simpleEnable();
    void simpleDisconnect();
    Task AvailabilityOpenAnimation();
    Task DisconnectAnimation();
    Task TraceAnimation();

    // --- Tap feedback ---
    static constexpr float kRefusalSeconds = 0.4f;
    static constexpr float kPulseSeconds = 1.2f;  ///< one beat of the start node's pulse
    /// How often the pulse's look changes: a slow beat needs no more, and the frames in
    /// between are left as they are. The pulsing node is drawn live (Object::SetDrawnLive).
    static constexpr float kPulseStepSeconds = 1.0f / 30.0f;
    /// A refused tap (a node out of reach): the node's pictures shake sideways and flash
    /// red for kRefusalSeconds, then are put back exactly; a new refusal restarts it.
    void ShowRefusedTap();
    /// The start node's glow beats while the node is available and was never connected:
    /// at the start of a level it is the only node to tap.
    void StartFirstTapPulse();
    bool IsShowingRefusal() const { return refusal_ != 0; }
    bool IsPulsing() const { return pulse_ != 0; }

private:
    void StopCurrentAnimation();
    Task RefusalAnimation();
    Task FirstTapPulse();
    void RestoreRefusedLook();

    // What the refusal animation changes, to put it back.
    struct PartLook {
        Ref<Object> part;
        Vec3 position;
        Color color;
    };
    std::vector<PartLook> refusedLook_;
    CoroutineId refusal_ = 0;
    bool refusalGlowWasShown_ = false;
    CoroutineId pulse_ = 0;
    CoroutineId trace_ = 0;
    void HideTrace();
    bool IsHackedOrUnavailable() const;
    const ConnectionController* Connection() const;

    mutable Ref<ConnectionController> connection_;
};

}  // namespace hb
