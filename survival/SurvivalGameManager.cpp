/*
 * Holds the state of the survival mode and links server replies, the chosen level and the
 * reporting of results. Awake restores the saved player record and any undelivered report, then
 * asks the server for fresh data. A raid runs from AcceptRaidTicket, which prepares the hideout
 * blueprint, through BeginLevel to CompleteLevel, which raises the outcome event and chooses the
 * report to send. A kept report is retried from Update, with growing waits, until it is replaced
 * by an empty one. Blueprints are shared objects rewritten in place, so HideoutBase keeps a clean
 * copy to build from.
 */
#include "survival/SurvivalGameManager.h"

#include <chrono>
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/InterfaceSlot.h"
#include "core/SingletonRule.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalBlueprints.h"
#include "persistence/SurvivalLevelSO.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalAbilitiesHelper.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

Ref<SurvivalGameManager> SurvivalGameManager::instance;

void SurvivalGameManager::Awake() {
    // A duplicate goes at once, sending nothing: the instance already holds the player.
    if (!ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads)) return;
    // Done after the claim, so a duplicate that is about to go never takes the level-end slot.
    InterfaceSlot<SurvivalLevelEnd>::Register(*this, *this);
    // Has to come before the pending report is looked up, because that report is stored inside the
    // player record.
    ReadPersistedPlayerInfo();
    // A report the last run could not deliver goes first.
    if (playerInfoDTO && !playerInfoDTO->pendingReport.empty()) pendingReport_ = playerInfoDTO->pendingReport;
    ResendPendingReportSoon();
    UpdateGameDataWithServerInformation();
}

namespace {
// The steady clock does not jump when the system time is changed, so retry waits keep their
// length. Its values mean something only against each other within a run and are not for saving.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// In seconds; caps the doubling in Update.
constexpr double kLongestResendDelay = 60.0;
}  // namespace

void SurvivalGameManager::AcceptRaidTicket(RaidTicketInfo ticket) {
    if (ticket.hideout && hideoutLevelSO != nullptr) {
        // The hideout as the server holds it, whatever the enemy's reply said before.
        const SurvivalAbilitiesListSO* list = allAbilitiesSO;
        // Without an ability list the defender's abilities cannot be applied, so the plain content
        // hideout is used.
        ticketHideout_ =
            list ? SurvivalBlueprints::Hideout(HideoutBase(), ticket.defender, *list) : HideoutBase();
        *hideoutLevelSO = *ticketHideout_;
    }
    // The move comes last because the defender's abilities are read from the ticket above.
    raidTicket = std::move(ticket);
    // A record left from an earlier raid would otherwise be reported under this ticket, since
    // CheckIfHideoutLevelAndSendHack pairs whatever the two fields hold.
    raidRecordText.clear();
}

const SurvivalLevelSO& SurvivalGameManager::HideoutBase() {
    // The copy is taken once, on the first call, and kept. That call must come before anything
    // writes to hideoutLevelSO; both places that rebuild the hideout call this first.
    if (!hideoutBase_) hideoutBase_ = hideoutLevelSO ? *hideoutLevelSO : SurvivalLevelSO{};
    return *hideoutBase_;
}

const std::string& SurvivalGameManager::PendingReport() const {
    return pendingReport_;
}

// The copy in memory is set first, so the report can still be sent in this run when there is no
// player record or the file cannot be written.
void SurvivalGameManager::KeepPendingReport(std::string report) {
    pendingReport_ = std::move(report);
    if (!playerInfoDTO) return;
    playerInfoDTO->pendingReport = pendingReport_;
    if (!PersistanceHelper::SaveSurvivalPlayerInfoToFile(*playerInfoDTO))
        Log::Error("The raid report could not be kept in the survival file");
    // Forgetting the report also cancels the planned try and puts the wait back to one second, so
    // the next report does not inherit a long backoff.
    if (pendingReport_.empty()) {
        nextResendAt_ = -1.0;
        resendDelay_ = 1.0;
    }
}

// Only plans the try; Update does the sending. Nothing is planned while offline, but the report
// stays kept.
void SurvivalGameManager::ResendPendingReportSoon() {
    if (pendingReport_.empty() || GameServerSettings::Current().offline) return;
    // At once, unless a try was made within the last second: the game's other requests
    // (each a sign the server may answer again) never send it in a burst.
    const double now = SteadySeconds();
    // lastResendAt_ starts far in the past, so the first call of a run is not held back.
    if (now - lastResendAt_ >= 1.0)
        nextResendAt_ = now;
    else if (nextResendAt_ < 0.0)
        nextResendAt_ = lastResendAt_ + resendDelay_;
}

void SurvivalGameManager::SendPendingReportNow() {
    if (pendingReport_.empty() || GameServerSettings::Current().offline) return;
    // Makes the report due now and runs Update directly, which skips both the one-second limit and
    // any backoff still running.
    nextResendAt_ = SteadySeconds();
    Update();
}

void SurvivalGameManager::Update() {
    // A negative time means no try is planned, so it has to be ruled out before the clock is
    // compared.
    if (nextResendAt_ < 0.0 || pendingReport_.empty() || SteadySeconds() < nextResendAt_) return;
    if (Requests().SendPendingReport()) {
        // Until the reply says otherwise, the next try waits longer each time.
        lastResendAt_ = SteadySeconds();
        // Uses the wait before it is doubled, so the gaps between tries run 1, 2, 4, 8, 16, 32 and
        // then 60 seconds.
        nextResendAt_ = lastResendAt_ + resendDelay_;
        resendDelay_ = std::min(kLongestResendDelay, resendDelay_ * 2.0);
    } else {
        // This was not a new try, so the backoff stays as it is and the check is repeated in half
        // a second.
        nextResendAt_ = SteadySeconds() + 0.5;  // one is on the way
    }
}

// Adds the client on first use and finds the same one afterwards, so the requests made through
// this manager share one component.
RequestsController& SurvivalGameManager::Requests() {
    if (auto* requests = GetObject().GetComponent<RequestsController>()) return *requests;
    return GetObject().AddComponent<RequestsController>();
}

SurvivalLevelSO* SurvivalGameManager::GetCurrentLevel() const {
    return currentLevel;
}
Guid SurvivalGameManager::GetCurrentLevelGuid() const {
    return currentLevelGuid;
}

// Both fields are stored before the event, so a listener that asks for the current level gets the
// new one.
void SurvivalGameManager::SetCurrentLevel(SurvivalLevelSO* newCurrentLevel, const Guid& newGuid) {
    currentLevel = newCurrentLevel;
    currentLevelGuid = newGuid;
    EventManager::TriggerEvent(events::kSurvivalLevelOnMapSelected);
}

Guid SurvivalGameManager::GetLastClickedNode() const {
    return lastClickedNode;
}
void SurvivalGameManager::SetLastClickedNode(const Guid& newLastClickedNode) {
    lastClickedNode = newLastClickedNode;
}
SurvivalLevelSO* SurvivalGameManager::GetHideoutLevelBlueprint() const {
    return hideoutLevelSO;
}
SurvivalLevelSO* SurvivalGameManager::GetCorporateLevelBlueprint() const {
    return corporateLevelSO;
}
void SurvivalGameManager::MakeHideoutLevelACurrentLevel() {
    // Points at the shared blueprint, so a later rebuild of the hideout also changes the current
    // level. Unlike SetCurrentLevel, this raises no event.
    currentLevel = hideoutLevelSO;
}
void SurvivalGameManager::MakeCorporateLevelACurrentLevel() {
    currentLevel = corporateLevelSO;
}

int SurvivalGameManager::CalculateLevelDifficulty() const {
    // The server grades the ticket's blueprint with the same rule.
    return currentLevel == nullptr ? 0 : SurvivalBlueprints::Difficulty(*currentLevel);
}

void SurvivalGameManager::BeginLevel() {
    // Must run before each new level: while the flag stays set, CompleteLevel neither raises an
    // outcome event nor reports.
    levelEnded_ = false;
}

void SurvivalGameManager::RestartLevel() {
    Log::Info("Survival level restarted: nothing is reported");
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
    BeginLevel();
}

void SurvivalGameManager::CompleteLevel(bool isVictory) {
    SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get();
    // Stands before the check for an ended level, so that a repeated call still frees the virus.
    if (virus) virus->EndHackingOrConnecting();
    if (levelEnded_) {
        Log::Info("CompleteLevel: this survival level has already ended");
        return;
    }
    // Set before the events, so a listener that calls CompleteLevel again is turned away instead
    // of reporting twice.
    levelEnded_ = true;
    Log::Info(std::string("Survival level complete, victory: ") + (isVictory ? "True" : "False"));
    if (isVictory) {
        EventManager::TriggerEvent(events::kSurvivalLevelCompleteWithWin);
    } else {
        EventManager::TriggerEvent(events::kSurvivalLevelCompleteWithLose);
        if (SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get())
            hideout->RollbackCurrencyOnLose();
    }
    // The amount is read after the rollback, so a defeat reports what the rollback left, not the
    // loot held when the level ended. Without a virus it is 0.
    CheckIfHideoutLevelAndSendHack(isVictory, virus ? virus->GetCurrentCurrencyValue() : 0);
}

void SurvivalGameManager::CheckIfHideoutLevelAndSendHack(bool isVictory, int currencyStolen) {
    Log::Trace("CheckIfHideoutLevelAndSendHack called");
    if (currentLevel == nullptr) {
        Log::Error("CheckIfHideoutLevelAndSendHack: no survival level is being played");
        return;
    }
    // Both parts are needed: a ticket whose run left no record falls through to the plain reports
    // below.
    if (raidTicket && !raidRecordText.empty()) {
        // A raid the server saw begin: every ending is reported, with its record, and kept
        // in the survival file until the server has answered.
        Requests().SendRaidReport(*raidTicket, raidRecordText, isVictory, currencyStolen);
        // Ticket and record are used up together, so a later ending cannot send them again.
        raidTicket.reset();
        raidRecordText.clear();
        return;
    }
    // Drops a ticket that came without a record, so that it cannot be matched with the record of a
    // later raid.
    raidTicket.reset();
    if (currentLevel->isHideoutLevel)
        Requests().SendHackHideoutData(isVictory, currencyStolen);
    else if (isVictory)
        Requests().SendHackNPCData(currencyStolen);
}

void SurvivalGameManager::UpdatePlayerInfoWithServerJSON(
    const ServerSurvivalPlayerInfoDTO& playerFromServer) {
    // Without a hideout manager these three values are skipped, while the abilities below are
    // still applied.
    if (SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get()) {
        hideout->SetCurrencyInVaultFromServer(playerFromServer.currencyAmount);
        hideout->SetFameFromServer(playerFromServer.fameAmount);
        hideout->SetEvidenceCountFromServer(playerFromServer.evidenceAmount);
    }
    if (!playerFromServer.purchasedAbilities.empty())
        SurvivalAbilitiesHelper::PurchaseAbilitiesFromServer(playerFromServer.purchasedAbilities);
    // Comes last, so the virus totals and the event listeners work from the values just stored.
    RecomputeEVERYTHING();
}

void SurvivalGameManager::UpdateEnemyPlayerInfoWithServerJSON(std::string_view serverJSON) {
    // Replaces the previous enemy even when the text holds no record; the hideout blueprint then
    // keeps its earlier contents.
    enemyFromServer = ServerSurvivalPlayerInfoDTO::CreateFromJSON(serverJSON);
    if (enemyFromServer)
        GenerateEnemyHideout(*enemyFromServer);
    else
        Log::Info("UpdateEnemyPlayerInfoWithServerJSON received empty server info");
}

void SurvivalGameManager::GenerateEnemyHideout(const ServerSurvivalPlayerInfoDTO& playerFromServer) {
    SurvivalAbilitiesHelper::GenerateEnemyHideoutParams(playerFromServer.purchasedAbilities);
}

// The rank is the position plus one and nothing is sorted here, so the stored list must already be
// in ranking order.
std::vector<std::string> SurvivalGameManager::GetTop10Players() const {
    std::vector<std::string> lines;
    lines.reserve(topTenPlayers.size());
    for (size_t i = 0; i < topTenPlayers.size(); ++i)
        lines.push_back(std::to_string(i + 1) + ". " + topTenPlayers[i].nickname + ": " +
                        std::to_string(topTenPlayers[i].fameAmount));
    return lines;
}

int SurvivalGameManager::ComparePlayers(const ServerSurvivalPlayerInfoDTO& x,
                                        const ServerSurvivalPlayerInfoDTO& y) {
    // Subtracts two comparisons instead of the fame values, which could overflow. With x at 10 and
    // y at 40 it gives 1 - 0 = 1, placing x after y.
    return (y.fameAmount > x.fameAmount) - (y.fameAmount < x.fameAmount);
}

void SurvivalGameManager::UpdateGameDataWithServerInformation() {
    // Checked before Requests(), so an offline run does not even add the client component.
    if (GameServerSettings::Current().offline) {
        Log::Trace("UpdateGameDataWithServerInformation: offline run, nothing asked of the server");
        return;
    }
    RequestsController& requests = Requests();
    requests.GetPlayerDataFromServer();
    requests.GetAllAbilities();
    requests.GetTopTenUsers();
}

void SurvivalGameManager::RequestUserInfoFromServer() {
    UpdateGameDataWithServerInformation();
    // Refreshes at once from the values already held, offline too; the server's values bring their
    // own refresh through UpdatePlayerInfoWithServerJSON.
    RecomputeEVERYTHING();
}

void SurvivalGameManager::RecomputeEVERYTHING() {
    // The virus goes first, so listeners to the events below find its parameters already
    // recomputed.
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
    EventManager::TriggerEvent(events::kEvidenceAmountChange);
    EventManager::TriggerEvent(events::kFameAmountChange);
    EventManager::TriggerEvent(events::kCurrencyInVaultValueChanged);
}

void SurvivalGameManager::SetPlayerInfo(const SurvivalPlayerInfoDTO& playerInfo) {
    playerInfoDTO = playerInfo;
    Log::Info("playerInfo set: " + std::to_string(playerInfo.id));
}

const std::optional<SurvivalPlayerInfoDTO>& SurvivalGameManager::GetPlayerInfo() const {
    return playerInfoDTO;
}
int SurvivalGameManager::GetPlayerInfoId() const {
    // An id of -1 stands for no record, so callers must not treat it as a real player.
    return playerInfoDTO ? playerInfoDTO->id : -1;
}
void SurvivalGameManager::ReadPersistedPlayerInfo() {
    // When nothing can be read, playerInfoDTO stays as it was, which at start-up means empty.
    if (auto saved = PersistanceHelper::ReadSurvivalPlayerInfo()) SetPlayerInfo(*saved.record);
}

SurvivalAbilitiesListSO* SurvivalGameManager::GetAllAbilitiesSO() const {
    return allAbilitiesSO;
}
const std::vector<SurvivalAbilityDTO>& SurvivalGameManager::GetAllAbilities() const {
    return abilitiesListDTO;
}
void SurvivalGameManager::SetAllAbilities(std::vector<SurvivalAbilityDTO> newAbilitiesList) {
    // Replaces the whole catalogue, so references got from GetAllAbilities show the new list, but
    // pointers to its old elements are no longer valid.
    abilitiesListDTO = std::move(newAbilitiesList);
}
void SurvivalGameManager::SetTop10Players(std::vector<ServerSurvivalPlayerInfoDTO> newTopTen) {
    topTenPlayers = std::move(newTopTen);
}
const std::optional<ServerSurvivalPlayerInfoDTO>& SurvivalGameManager::GetLastEnemyPlayerInfo() const {
    return enemyFromServer;
}

}  // namespace hb
