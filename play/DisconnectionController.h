#pragma once
// DisconnectionController: the count that runs once the alert is engaged. Every event
// that would have raised the suspicion adds one disconnection point (or spends a shield
// charge); at the budget (the alert budget halved, rounded down) the virus is cut off
// and the level is lost, again at every later point while the count stays there.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Slider;
class Text;

class DisconnectionController : public Component {
public:
    Ref<Slider> disconnectionSlider;  ///< hidden until the alert
    Ref<Text> text;                   ///< its caption, hidden until the alert
    int maxDisconnectionPoints = 0;
    int currentDisconnectionPoints = 0;

    /// Computes the budget for `nodesCount` nodes and shows the slider.
    void StartDisconnection(int nodesCount);
    /// One point, or a shield charge instead. The argument is not used.
    void UpdateDisconnectionPoints(int forceValue);
    /// Adds `forceValue` points (0 counts as 1) and loses the level at the budget.
    void ChangeDisconnectionPointsValue(int forceValue);
    void ConfigureDisconnectionPointsValue(int nodesCount);
    void ConfigureSlider();
    void UpdateSlider();
};

}  // namespace hb
