/*
 * Turns a node's changes of state into shown, hidden, scaled and written child objects. The public
 * operations are built from small setters, and the glow is picked from the count of defences that
 * DetectionController reports through the node's ConnectionController. Because writing that count
 * can light a glow, operations that must end dark put the glows out afterwards. Longer changes run
 * as coroutines; the opening, the trace, the refusal and the pulse each keep an id that is 0 while
 * idle.
 */
#include "play/SpriteController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/ConnectionController.h"
#include "play/DetectionController.h"
#include "shell/RefusalLook.h"

namespace hb {

namespace {

void SetShown(const Ref<Object>& part, bool shown) {
    if (Object* o = part.Get()) o->SetActive(shown);
}

void SetUniformScale(const Ref<Object>& part, float scale) {
    if (Object* o = part.Get()) o->SetLocalScale({scale, scale, scale});
}

float ScaleX(const Ref<Object>& part) {
    const Object* o = part.Get();
    return o ? o->GetTransform().localScale.x : 0.0f;
}

void SetText(const Ref<Text>& part, std::string value) {
    if (Text* t = part.Get()) t->text = std::move(value);
}

void HideText(const Ref<Text>& part) {
    if (Text* t = part.Get()) t->GetObject().SetActive(false);
}

// Zero and below leave the figure blank: 5 gives "5", 0 gives an empty text.
std::string FigureText(int value) {
    return value > 0 ? std::to_string(value) : std::string();
}

}  // namespace

void SpriteController::Awake() {
    if (const GameManager* game = GameManager::instance.Get()) isAnimationOn = game->GetShouldAnimateNodes();
}

// ---------------------------------------------------------------- opening and connecting

void SpriteController::EnableForConnectVisualization() {
    if (isAnimationOn) {
        // A node re-opened while its cover still shrinks starts one fresh shrink: two
        // running at once would let the older one uncover a node shut in between.
        StopCurrentAnimation();
        currentCoroutine = StartCoroutine(AvailabilityOpenAnimation());
    } else {
        simpleEnable();
    }
    const ConnectionController* node = Connection();
    if (node != nullptr && node->isConnected()) {
        // The node's own glow is lit first; UpdateDefencesCount below may then swap it for the
        // danger glow.
        ShowNodeGlow();
        SetMainImageVisibility(true);
        UpdateDefencesCount(false);
    }
}

Task SpriteController::AvailabilityOpenAnimation() {
    SetMainImageVisibility(true);
    // The shrink starts from the cover's present size, so one restarted halfway goes on from there
    // without a jump. From 1.32, with 0.35 s of the 0.7 s left, the cover stands at 0.66.
    const float start = ScaleX(unavailableOverlay);
    float remaining = kOpeningSeconds;
    while (remaining > 0.0f) {
        remaining -= GetWorld().GetTime().deltaTime;
        SetUniformScale(unavailableOverlay, start * remaining / kOpeningSeconds);
        co_await NextFrame{};
    }
    SetShown(unavailableOverlay, false);
    // The hidden cover gets its full size back, because the next opening reads its starting scale
    // from it.
    SetUniformScale(unavailableOverlay, unavailableOverlayScaleValue);
    currentCoroutine = 0;
}

void SpriteController::ConnectToCurrentNode(int damageOnHackStep, int nodeHealth, int nodeBonusHealth,
                                            bool isHacked) {
    HideTrace();
    SetMainImageVisibility(true);
    UpdateNodeDamageAndHealthVisualization(damageOnHackStep, nodeHealth, nodeBonusHealth);
    UpdateDefencesCount(false);
    SetUnavailableOverlay(isHacked);
    HideDisabledOverlay();
}

void SpriteController::UpdateNodeDamageAndHealthVisualization(int damageOnHackStep, int nodeHealth,
                                                              int nodeBonusHealth) {
    UpdateNodeHealthText(nodeHealth);
    UpdateNodeDamageText(damageOnHackStep);
    UpdateNodeBonusHealthText(nodeBonusHealth);
}

// A step that does not finish the node changes the health figure alone; the finishing step also
// covers the node and clears the count.
void SpriteController::HackCurrentNode(bool isHacked, float /*nodeHealthPercentage*/, int nodeHealth) {
    UpdateNodeHealthText(nodeHealth);
    if (isHacked) {
        DisableForConnect();
        // Beside the cover, a count of the guards around would only mislead: the node is done.
        UpdateNearestDefenceCountText("");
    }
}

void SpriteController::NullifyCurrentNode(bool isHacked) {
    HideTrace();
    SetMainImageVisibility(true);
    DisableHealthAndDamage();
    SetUnavailableOverlay(isHacked);
    UpdateDefencesCount(false);
    HideDisabledOverlay();
    // UpdateDefencesCount above may have lit a glow and written a count, so a hacked node is
    // darkened and its count cleared after that call, not before.
    if (isHacked) {
        DisableForConnect();
        UpdateNearestDefenceCountText("");
    }
    SetUnavailableOverlay(isHacked);
}

// ---------------------------------------------------------------- shutting and throwing back

void SpriteController::DisableForConnect() {
    // A shrink left running would hide the cover again when it ends. Stopping it can leave the
    // cover part-sized, which SetUnavailableOverlay puts right by setting the full scale.
    StopCurrentAnimation();
    HideAllGlows();
    SetUnavailableOverlay(true);
}

void SpriteController::RevertConnection() {
    UpdateNodeDamageAndHealthVisualization(0, 0, 0);
    // Forcing the count to zero clears the text but can light the node's own glow; both ways out
    // of here put the glows out after this.
    UpdateDefencesCount(true);
    if (!alertTrace) {
        Disconnect();
        return;
    }
    HideAllGlows();
    if (trace_ != 0) StopCoroutine(trace_);
    trace_ = 0;
    if (isAnimationOn) {
        trace_ = StartCoroutine(TraceAnimation());
    } else {
        SetUniformScale(alertTrace, 1.0f);
        SetShown(alertTrace, true);
    }
}

Task SpriteController::TraceAnimation() {
    SetUniformScale(alertTrace, 0.0f);
    SetShown(alertTrace, true);
    float elapsed = 0.0f;
    do {
        elapsed += GetWorld().GetTime().deltaTime;
        // The share is capped, so the last frame lands on exactly 1.0 however long it was: 1 s
        // gives 0.5, and 2.03 s gives 1.0 instead of 1.015.
        SetUniformScale(alertTrace, std::min(elapsed / kDisconnectSeconds, 1.0f));
        co_await NextFrame{};
    } while (elapsed < kDisconnectSeconds);
    trace_ = 0;
}

void SpriteController::HideTrace() {
    if (trace_ != 0) StopCoroutine(trace_);
    trace_ = 0;
    SetShown(alertTrace, false);
}

void SpriteController::Disconnect() {
    HideAllGlows();
    if (isAnimationOn)
        StartCoroutine(DisconnectAnimation());
    else
        simpleDisconnect();
}

// Grows the cover from nothing to the scale it had on entry, not to a constant; at 1 s it is half
// grown. The main picture and the other cover are hidden only after the growth, when the
// disconnected cover stands in their place.
Task SpriteController::DisconnectAnimation() {
    // Not held in currentCoroutine: only the opening shrink may be stopped by a shut.
    const float target = ScaleX(disconnectedOverlay);
    SetUniformScale(disconnectedOverlay, 0.0f);
    SetShown(disconnectedOverlay, true);
    float elapsed = 0.0f;
    do {
        elapsed += GetWorld().GetTime().deltaTime;
        SetUniformScale(disconnectedOverlay, target * elapsed / kDisconnectSeconds);
        co_await NextFrame{};
    } while (elapsed < kDisconnectSeconds);
    SetShown(unavailableOverlay, false);
    SetMainImageVisibility(false);
}

void SpriteController::simpleEnable() {
    SetMainImageVisibility(true);
    SetShown(unavailableOverlay, false);
}

void SpriteController::simpleDisconnect() {
    SetShown(disconnectedOverlay, true);
    SetShown(unavailableOverlay, false);
    SetMainImageVisibility(false);
}

void SpriteController::StopCurrentAnimation() {
    if (currentCoroutine != 0) StopCoroutine(currentCoroutine);
    currentCoroutine = 0;
}

// ---------------------------------------------------------------- figures and defences

void SpriteController::DisableHealthAndDamage() {
    // The text objects are switched off, not emptied. The Update methods only write strings, so
    // they do not bring a figure back into view.
    HideText(nodeHealthText);
    HideText(nodeDamageText);
    HideText(nodeBonusHealthText);
}

void SpriteController::UpdateNodeHealthText(int health) {
    SetText(nodeHealthText, FigureText(health));
}
void SpriteController::UpdateNodeDamageText(int damage) {
    SetText(nodeDamageText, FigureText(damage));
}

void SpriteController::UpdateNodeBonusHealthText(int bonus) {
    SetText(nodeBonusHealthText, bonus != 0 ? "+" + std::to_string(bonus) : std::string());
}

void SpriteController::UpdateDefencesCount(bool forceZeroDefenceCount) {
    // The count stays 0 when forced, or when the node has no ConnectionController or no
    // neighbourhood. Zero blanks the text and asks for the node's own glow; 2 writes "2" and asks
    // for the danger glow.
    int count = 0;
    if (!forceZeroDefenceCount)
        if (const ConnectionController* node = Connection())
            if (const DetectionController* detection = node->Neighbourhood())
                count = detection->CountNeighborsDefences();
    if (count == 0) {
        UpdateNearestDefenceCountText("");
        UpdateDefenceCountGlow(false);
    } else {
        UpdateNearestDefenceCountText(std::to_string(count));
        UpdateDefenceCountGlow(true);
    }
}

void SpriteController::UpdateDefencesCountOnDefenceHacked() {
    UpdateDefencesCount(false);
}

void SpriteController::UpdateNearestDefenceCountText(std::string_view text) {
    SetText(nearestDefencesCount, std::string(text));
}

const ConnectionController* SpriteController::Connection() const {
    // Looked up on first use and kept. While the reference is empty each call searches again, and
    // the result can still be null, so callers check it.
    if (const ConnectionController* c = connection_.Get()) return c;
    connection_ = GetObject().GetComponent<ConnectionController>();
    return connection_.Get();
}

bool SpriteController::IsHackedOrUnavailable() const {
    const ConnectionController* node = Connection();
    return node != nullptr && (node->isHacked() || node->isUnavailable());
}

void SpriteController::UpdateDefenceCountGlow(bool isDangerNear) {
    if (IsHackedOrUnavailable()) return;
    if (isDangerNear)
        ShowNodeInDangerGlow();
    else
        ShowNodeGlow();
}

void SpriteController::ShowNodeGlow() {
    SetShown(nodeGlowWhenInDanger, false);
    SetShown(nodeGlow, true);
}

void SpriteController::ShowNodeInDangerGlow() {
    SetShown(nodeGlow, false);
    SetShown(nodeGlowWhenInDanger, true);
}

void SpriteController::HideAllGlows() {
    SetShown(nodeGlow, false);
    SetShown(nodeGlowWhenInDanger, false);
}

// ---------------------------------------------------------------- covers and main picture

void SpriteController::SetUnavailableOverlay(bool visible) {
    if (visible) SetUniformScale(unavailableOverlay, unavailableOverlayScaleValue);
    SetShown(unavailableOverlay, visible);
}

void SpriteController::HideDisabledOverlay() {
    SetShown(disconnectedOverlay, false);
}

void SpriteController::SetMainImageVisibility(bool visible) {
    SetShown(mainImage, visible);
    SetShown(mainImageBack, visible);
}

// ---------------------------------------------------------------- tap feedback

void SpriteController::ShowRefusedTap() {
    if (!GetObject().IsActiveInHierarchy()) return;
    if (refusal_ != 0) {
        // A shake in progress has moved and recoloured the parts. They are put back before being
        // recorded below, or the shifted look would be taken for the original.
        StopCoroutine(refusal_);
        RestoreRefusedLook();
    }
    refusedLook_.clear();
    // The danger glow lights the refusal in red, whatever the node's own colours are.
    refusalGlowWasShown_ = nodeGlowWhenInDanger && nodeGlowWhenInDanger->IsActiveSelf();
    if (Object* glow = nodeGlowWhenInDanger.Get()) glow->SetActive(true);
    for (Object* part : GetObject().GetChildren()) {
        if (const Image* image = part->GetComponent<Image>())
            refusedLook_.push_back({Ref<Object>(part), part->GetTransform().localPosition, image->color});
    }
    refusal_ = StartCoroutine(RefusalAnimation());
}

Task SpriteController::RefusalAnimation() {
    constexpr float kAmplitude = 0.16f;  // node units: a clear wobble, well inside its hex
    float elapsed = 0.0f;
    while (elapsed < kRefusalSeconds) {
        // The share of time left, which both refusal helpers take, falls from 1 towards 0: 0.1 s
        // into the 0.4 s it is 0.75.
        const float left = 1.0f - elapsed / kRefusalSeconds;
        const float offset = refusal::ShakeOffset(kAmplitude, left, elapsed);
        for (const PartLook& look : refusedLook_) {
            Object* part = look.part.Get();
            if (part == nullptr) continue;
            // Position and colour are worked out from the recorded look, not from the current one,
            // so the changes do not add up from frame to frame.
            part->SetLocalPosition({look.position.x + offset, look.position.y, look.position.z});
            if (Image* image = part->GetComponent<Image>()) image->color = refusal::Flashed(look.color, left);
        }
        co_await NextFrame{};
        elapsed += GetWorld().GetTime().deltaTime;
    }
    RestoreRefusedLook();
    refusal_ = 0;
}

void SpriteController::RestoreRefusedLook() {
    for (const PartLook& look : refusedLook_) {
        if (Object* part = look.part.Get()) {
            part->SetLocalPosition(look.position);
            if (Image* image = part->GetComponent<Image>()) image->color = look.color;
        }
    }
    if (!refusedLook_.empty())
        if (Object* glow = nodeGlowWhenInDanger.Get()) glow->SetActive(refusalGlowWasShown_);
    refusedLook_.clear();
}

void SpriteController::StartFirstTapPulse() {
    if (pulse_ != 0 || !GetObject().IsActiveInHierarchy()) return;
    pulse_ = StartCoroutine(FirstTapPulse());
}

Task SpriteController::FirstTapPulse() {
    float elapsed = 0.0f;
    GetObject().SetDrawnLive(true);
    for (;;) {
        const ConnectionController* node = Connection();
        Object* glow = nodeGlow.Get();
        // Checked every frame: the pulse ends by itself once the node is no longer available, has
        // been connected, or has lost its glow.
        if (node == nullptr || glow == nullptr || !node->isAvailable() || node->WasOnceConnected()) break;
        glow->SetActive(true);
        // Time is rounded down to steps of 1/30 s, so frames within one step repeat the same look.
        // At 0.31 s the step is 0.3 s, a quarter of the 1.2 s beat: the sine is 1, so beat is 1,
        // the scale 1.14 and the alpha 1. At 0.91 s beat is 0, giving scale 1 and alpha 0.45.
        const float step = std::floor(elapsed / kPulseStepSeconds) * kPulseStepSeconds;
        const float beat = 0.5f + 0.5f * std::sin(step / kPulseSeconds * 6.2831853f);
        const float scale = 1.0f + 0.14f * beat;
        glow->SetLocalScale({scale, scale, scale});
        if (Image* image = glow->GetComponent<Image>()) image->color.a = 0.45f + 0.55f * beat;
        co_await NextFrame{};
        elapsed += GetWorld().GetTime().deltaTime;
    }
    // The connected look uses the same glow, so its size and alpha go back to 1. It is hidden
    // unless the node is connected, in which case its visibility is left as it is.
    if (Object* glow = nodeGlow.Get()) {
        glow->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (Image* image = glow->GetComponent<Image>()) image->color.a = 1.0f;
        const ConnectionController* node = Connection();
        if (node == nullptr || !node->isConnected()) glow->SetActive(false);
    }
    GetObject().SetDrawnLive(false);
    pulse_ = 0;
}

}  // namespace hb
