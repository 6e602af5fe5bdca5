/*
 * Turns first-appearance events into dialogs. Start binds each event to its own handler, the
 * handler pairs a dialog with a FirstAppearance value, and Show opens the dialog and records that
 * value through the GameManager. The node handlers do not look at wasShowed, so they rely on the
 * event being raised only while the kind is still new.
 */
#include "story/FirstNodeAppearanceController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/Object.h"
#include "persistence/DialogSO.h"
#include "story/DialogController.h"

namespace hb {

void FirstNodeAppearanceController::Start() {
    using C = FirstNodeAppearanceController;
    EventManager::StartListening(events::kFirstSecurityNode, this, &C::onSecurityNodeConnected);
    EventManager::StartListening(events::kFirstVulnarabilityNode, this, &C::onVulnNodeConnected);
    EventManager::StartListening(events::kFirstCoreNode, this, &C::onCoreNodeConnected);
    EventManager::StartListening(events::kFirstResourceNode, this, &C::onResNodeConnected);
    EventManager::StartListening(events::kFirstEmptyNode, this, &C::onEmptyNodeConnected);
    EventManager::StartListening(events::kFirstSystemAlert, this, &C::onSystemAlertStarted);
    EventManager::StartListening(events::kFirstSpiderNode, this, &C::onSpiderNodeConnected);
    EventManager::StartListening(events::kFirstVampireNode, this, &C::onVampireNodeConnected);
}

// The kind is recorded when its dialog is requested, not when it is read to the end, so leaving
// halfway does not bring it back. The dialog and the value must belong together, or the wrong kind
// would be marked.
void FirstNodeAppearanceController::Show(DialogSO* dialog, prefs::FirstAppearance type) {
    if (auto* panel = GetObject().GetComponent<DialogController>()) panel->ConfigureDialogPanel(dialog);
    if (GameManager* game = GameManager::instance.Get()) game->SetNodeShown(type);
}

using prefs::FirstAppearance;
void FirstNodeAppearanceController::onSecurityNodeConnected() {
    Show(securityDialog, FirstAppearance::Security);
}
void FirstNodeAppearanceController::onVulnNodeConnected() {
    Show(vulnareabilityDialog, FirstAppearance::Vulnerability);
}
void FirstNodeAppearanceController::onCoreNodeConnected() {
    Show(coreDialog, FirstAppearance::Core);
}
void FirstNodeAppearanceController::onResNodeConnected() {
    Show(resourceDialog, FirstAppearance::Resource);
}
void FirstNodeAppearanceController::onEmptyNodeConnected() {
    Show(emptyDialog, FirstAppearance::Empty);
}
void FirstNodeAppearanceController::onSpiderNodeConnected() {
    Show(spiderDialog, FirstAppearance::Spider);
}
void FirstNodeAppearanceController::onVampireNodeConnected() {
    Show(vampireDialog, FirstAppearance::Vampire);
}

void FirstNodeAppearanceController::onSystemAlertStarted() {
    // The alert is the one handler that checks the dialog's own flag. Returning here skips both
    // the panel and SetNodeShown.
    if (firstSystemAlertDialog != nullptr && firstSystemAlertDialog->wasShowed) return;
    Show(firstSystemAlertDialog, FirstAppearance::SystemAlert);
}

}  // namespace hb
