#include "play/ConnectorController.h"

#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "grid/HexVectorExtensions.h"

namespace hb {

namespace {

void SetShown(const Ref<Image>& part, bool shown) {
    if (Image* i = part.Get()) i->GetObject().SetActive(shown);
}

void SetFill(const Ref<Image>& part, float fill) {
    if (Image* i = part.Get()) i->SetFillAmount(fill);
}

/// Half a turn about z, kept in (-180, 180].
float HalfTurned(float degrees) {
    float turned = degrees + 180.0f;
    while (turned > 180.0f) turned -= 360.0f;
    while (turned <= -180.0f) turned += 360.0f;
    return turned;
}

}  // namespace

void ConnectorController::EnableConnector(Vec3 nodePosition) {
    if (isEnabled) return;
    if (HexVectorExtensions::ToHex(nodePosition) == connector.second) {
        Object& link = GetObject();
        link.SetLocalRotationZ(HalfTurned(std::as_const(link).GetTransform().localRotationZ));
        connector.wasRotated = true;
    }
    SetShown(disabledOverlayImage, false);
    SetShown(alertTraceImage, false);
    SetShown(enabledImage, true);
    isEnabled = true;
    if (fill_ != 0) StopCoroutine(fill_);
    fillInterrupted_ = false;
    fill_ = StartCoroutine(smoothConnect());
}

Task ConnectorController::smoothConnect() {
    float remaining = timeForDisablingAnimation;
    while (remaining > 0.0f) {
        if (fillInterrupted_) {
            SetFill(enabledImage, 0.0f);
            break;
        }
        remaining -= GetWorld().GetTime().deltaTime;
        SetFill(enabledImage, 1.0f - remaining / timeForDisablingAnimation);
        co_await NextFrame{};
    }
    fill_ = 0;
}

void ConnectorController::DisableConnector(Vec3 nodePosition) {
    if (!isEnabled) return;
    // A forced shut (the alert) also ends a fill still running and leaves the link's
    // trace; an ordinary shut only covers the link.
    if (forceDisable) {
        fillInterrupted_ = true;
        SetShown(alertTraceImage, true);
    }
    SetShown(disabledOverlayImage, true);
    SetFill(disabledImage, 1.0f);
    isEnabled = false;
    SetFill(enabledImage, 0.0f);
    RotateOnDisable(nodePosition);
}

void ConnectorController::ForceDisableConnector(Vec3 nodePosition) {
    forceDisable = true;
    DisableConnector(nodePosition);
    forceDisable = false;
}

void ConnectorController::RotateOnDisable(Vec3 /*nodePosition*/) {
    if (!connector.wasRotated) return;
    Object& link = GetObject();
    link.SetLocalRotationZ(HalfTurned(std::as_const(link).GetTransform().localRotationZ));
    // The shut undoes the opening turn, so the mark goes with it: a link opened later from
    // its first end must not be turned on its next shut.
    connector.wasRotated = false;
}

void ConnectorController::SimpleEnableConnector() {
    SetShown(disabledOverlayImage, false);
    SetShown(enabledImage, true);
    isEnabled = true;
    SetFill(enabledImage, 1.0f);
}

}  // namespace hb
