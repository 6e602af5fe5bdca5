#include "story/FirstNodeAppearanceController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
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

void FirstNodeAppearanceController::Show(DialogSO* dialog, std::string_view type) {
    if (auto* panel = GetObject().GetComponent<DialogController>()) panel->ConfigureDialogPanel(dialog);
    if (GameManager* game = GameManager::instance.Get()) game->SetNodeShown(type);
}

void FirstNodeAppearanceController::onSecurityNodeConnected() { Show(securityDialog, "security"); }
void FirstNodeAppearanceController::onVulnNodeConnected() { Show(vulnareabilityDialog, "vulnareability"); }
void FirstNodeAppearanceController::onCoreNodeConnected() { Show(coreDialog, "core"); }
void FirstNodeAppearanceController::onResNodeConnected() { Show(resourceDialog, "resource"); }
void FirstNodeAppearanceController::onEmptyNodeConnected() { Show(emptyDialog, "empty"); }
void FirstNodeAppearanceController::onSpiderNodeConnected() { Show(spiderDialog, "spider"); }
void FirstNodeAppearanceController::onVampireNodeConnected() { Show(vampireDialog, "vampire"); }

void FirstNodeAppearanceController::onSystemAlertStarted() {
    if (firstSystemAlertDialog != nullptr && firstSystemAlertDialog->wasShowed) return;
    Show(firstSystemAlertDialog, "systemAlert");
}

}  // namespace hb
