/*
 * Runs the search for an enemy hideout: a click locks both search buttons and asks
 * RequestsController for a random enemy, and the reply fills the information panel and, if an
 * enemy was found, makes the hideout the current level. searching_ is true only while an answer is
 * awaited; the reply or an error event clears it and releases the buttons. The second controller
 * keeps its own button locked until the hideout has enough evidence.
 */
#include "survival/FindHackerController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"
#include "shell/TextKeys.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"

namespace hb {

namespace {
void PlayClick() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}
void Show(Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
// A missing button is skipped, so the panel works with only some of them assigned.
void Bind(Button* b, Component& owner, std::function<void()> action) {
    if (b) b->AddListener(Ref<Component>(&owner), std::move(action));
}
}  // namespace

void FindHackerController::Start() {
    Bind(findHackerButton, *this, [this] { ClickOnFindButton(); });
    Bind(findAnotherHackerButton, *this, [this] { FindAnotherHacker(); });
    Bind(attackButton, *this, [this] { AttackHacker(); });
    // A failed search frees the buttons again, so the player can retry.
    EventManager::StartListening(events::kServerRequestError, Ref<Component>(this), [this] {
        // The handler gets no detail of which request failed, so it acts only while a search is
        // pending.
        if (searching_) {
            searching_ = false;
            UnblockButtonAndHideSpinner();
        }
    });
}

void FindHackerController::ClickOnFindButton() {
    BlockButtonAndShowSpinner();
    PlayClick();
    RequestsController* requests = GetObject().GetComponent<RequestsController>();
    // Added on the first search and found again by later ones.
    if (!requests) requests = &GetObject().AddComponent<RequestsController>();
    // Only ids from 1 up count as a player.
    if (RequestsController::OwnId() <= 0) {
        // No player: nothing is asked; the buttons come back at once.
        UnblockButtonAndHideSpinner();
        return;
    }
    // Set before the request, so that a reply delivered within the call itself would still leave
    // the flag cleared.
    searching_ = true;
    requests->GetRandomEnemyPlayerDataFromServer([this] { OnRandomEnemyInfoReceived(); });
}

void FindHackerController::FindAnotherHacker() {
    ClickOnFindButton();
}

void FindHackerController::CloseHideoutInfoPanel() {
    PlayClick();
    Show(enemyHideoutInformationPanel, false);
}

void FindHackerController::AttackHacker() {
    PlayClick();
    if (onAttack) onAttack();
}

// The buttons are released before the early returns, so a missing panel or game state cannot leave
// them locked.
void FindHackerController::OnRandomEnemyInfoReceived() {
    searching_ = false;
    UnblockButtonAndHideSpinner();
    if (enemyHideoutInformationPanel == nullptr) return;
    Show(enemyHideoutInformationPanel, true);
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    if (game == nullptr) return;
    const auto& enemy = game->GetLastEnemyPlayerInfo();
    // No record, or one with an id of 0 or less, counts as nobody found: the name field says so,
    // the figures become dashes and the attack button is locked.
    const bool found = enemy && enemy->id > 0;
    if (enemyNicknameText)
        enemyNicknameText->text = found ? enemy->nickname : InterfaceTexts::Say(texts::kSurvivalNoHacker);
    if (enemyCurrencyText) enemyCurrencyText->text = found ? std::to_string(enemy->currencyAmount) : "-";
    if (enemyFameText) enemyFameText->text = found ? std::to_string(enemy->fameAmount) : "-";
    if (enemyHideoutLevelText)
        enemyHideoutLevelText->text = found ? std::to_string(HideoutLevel(enemy->purchasedAbilities)) : "-";
    if (attackButton) attackButton->interactable = found;
    // The hideout is the level to play under the entry the search was opened from.
    if (found) game->SetCurrentLevel(game->GetHideoutLevelBlueprint(), entryGuid);
    // Sent whether or not an enemy was found.
    game->RequestUserInfoFromServer();
}

// The level is the number of purchased abilities: three give 3, none gives 0.
int FindHackerController::HideoutLevel(const std::vector<SurvivalAbilityDTO>& abilities) {
    return static_cast<int>(abilities.size());
}

// Both buttons are locked together because each starts the same search, so a click cannot begin a
// second one while the first is unanswered.
void FindHackerController::BlockButtonAndShowSpinner() {
    if (findHackerButton) findHackerButton->interactable = false;
    if (findAnotherHackerButton) findAnotherHackerButton->interactable = false;
    Show(findHackerSpinner, true);
    Show(findAnotherHackerSpinner, true);
}

void FindHackerController::UnblockButtonAndHideSpinner() {
    if (findHackerButton) findHackerButton->interactable = true;
    if (findAnotherHackerButton) findAnotherHackerButton->interactable = true;
    Show(findHackerSpinner, false);
    Show(findAnotherHackerSpinner, false);
}

void CouldFindHackerController::Start() {
    EventManager::StartListening(events::kEvidenceAmountChange, this,
                                 &CouldFindHackerController::UpdateAmount);
    // The event reports changes only, so the present amount is applied once here.
    UpdateAmount();
}

// Without a SurvivalHideoutManager the button is locked as well.
void CouldFindHackerController::UpdateAmount() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    Button* b = GetObject().GetComponent<Button>();
    if (b == nullptr) return;
    // Locked at 2 evidence or less; opened again once the server reports 3 or more.
    b->interactable = hideout && hideout->GetEvidenceCount() > 2;
}

}  // namespace hb
