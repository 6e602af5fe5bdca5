#pragma once
// FirstNodeAppearanceController: in a level, the dialog of the first node of each kind
// the player connects, and of the first system alert. Node play raises the event only
// while the kind was not shown; the handler opens the dialog on the DialogController of
// its own object and marks the kind shown (a flag in the preferences).

#include "core/PreferenceKeys.h"
#include "engine/Component.h"

namespace hb {

struct DialogSO;

class FirstNodeAppearanceController : public Component {
public:
    DialogSO* securityDialog = nullptr;
    DialogSO* vulnareabilityDialog = nullptr;
    DialogSO* coreDialog = nullptr;
    DialogSO* resourceDialog = nullptr;
    DialogSO* emptyDialog = nullptr;
    DialogSO* firstSystemAlertDialog = nullptr;
    DialogSO* spiderDialog = nullptr;
    DialogSO* vampireDialog = nullptr;

    void Start() override;

    void onSecurityNodeConnected();
    void onVulnNodeConnected();
    void onCoreNodeConnected();
    void onResNodeConnected();
    void onEmptyNodeConnected();
    /// Does nothing when the alert's dialog was already read to its end.
    void onSystemAlertStarted();
    void onSpiderNodeConnected();
    void onVampireNodeConnected();

private:
    void Show(DialogSO* dialog, prefs::FirstAppearance type);
};

}  // namespace hb
