#pragma once
// RequestsController: the game server client. One sits on every object that talks to
// the server (the survival game state, the upgrades manager, the hideout search, the
// nickname panel, the scene-start synchronisation). Each public operation returns at
// once; its effect comes when the reply arrives, on the main thread, and only while this
// component lives.
//
// Every operation first raises "ShowSpinner". A reply that decides the request failed
// logs the request's error prefix and raises "ServerRequestError", changing nothing; a
// successful one applies its steps to the survival state and raises
// "ServerRequestSuccess" last. Failure is: no answer (refused, cut off, timed out, not
// answered in full within the settings' request time-out), an HTTP error status, a
// status word other than "success" (exact case), a body that is not JSON or lacks a
// member the success steps read, or, where the reply is the player's own record (the
// player's data, the raid reports, a purchase), a record of another player. Why the
// last request failed is kept in GameServerSettings::LastFailure() for the loader panel.
//
// The requests that act for the player (hideout raid, corporate raid, purchase) carry
// "Authorization: Bearer <token>" with the token of the survival player record. The
// token is never written to the log.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/http/HttpClient.h"

namespace hb {

struct RaidTicketInfo;

class RequestsController : public Component {
public:
    /// A completion that is invoked at most once, on success only.
    using CallbackMethod = std::function<void()>;

    // Endpoint settings.
    std::string serverUrl;  ///< the server in use (GameServerConnection) at creation, ends in "/"
    std::string getUserMethodUrl = "getUser";
    std::string getRandomEnemyUrl = "getRandomUser";
    std::string sendHackerNickname = "sendHackerNickname";
    std::string sendEnemyPlayerHideoutHackedUrl = "hideoutHacked";
    std::string sendNPCHackedUrl = "npcHacked";
    std::string getTop10PlayersUrl = "topten";
    std::string purchaseAbilityUrl = "purchaseAbility";
    std::string getAllAbilitiesUrl = "getAllAbilities";
    std::string raidTicketUrl = "raidTicket";

    void Awake() override;

    void GetPlayerDataFromServer();
    void GetRandomEnemyPlayerDataFromServer(CallbackMethod method);
    void GetTopTenUsers();
    void GetAllAbilities();
    void SendHackerNicknameData(const std::string& hackerNickname, CallbackMethod method);
    void SendHackHideoutData(bool isVictory, int currencyStolen);
    void SendHackNPCData(int currencyStolen);
    void SendPurchaseAbilityData(int abilityId, int abilityLevel);
    void ShowSpinner();

    /// Asks the server for a ticket for the raid about to begin: a corporate blueprint (its
    /// place in survival_levels.json) or the hideout of `defenderId`. `done` hears whether
    /// one came (the ticket is then the survival manager's) on every answer, or none.
    void RequestRaidTicket(bool hideout, int blueprint, int defenderId, std::function<void(bool)> done);
    /// The raid's report with its ticket and record: kept in the survival file, then sent.
    void SendRaidReport(const RaidTicketInfo& ticket, const std::string& record, bool isVictory,
                        int currencyStolen);
    /// Sends the kept report; false when one is already on the way. The server answers a
    /// ticket reported again with its first reply, so a report sent twice pays once.
    bool SendPendingReport();

    // Form builders.
    static HttpFields PrepareHackerForm(const std::string& hackerNickname);
    static HttpFields PrepareEnemyPlayerDataForm(bool isVictory, int currencyStolen);
    static HttpFields PrepareNPCDataForm(int currencyStolen);
    static HttpFields PreparePurchaseAbilityDataForm(int abilityId, int abilityLevel);

    /// The player's own id in requests: the survival player record's, or -1 without one.
    static int OwnId();

    /// The requests of this component not answered yet.
    int PendingRequests() const { return pending_; }

private:
    void GetPlayerData(const std::string& url, const std::string& methodUrl);
    void GetRandomEnemyPlayerData(const std::string& url, const std::string& methodUrl,
                                  CallbackMethod method);
    void CreateNewPlayer(const std::string& url, const std::string& methodUrl, const HttpFields& form,
                         CallbackMethod method);
    void HackHideoutData(const std::string& url, const std::string& methodUrl, const HttpFields& form);
    void GetTopTenUsersRoutine(const std::string& url, const std::string& methodUrl);
    void PurchaseAbilityData(const std::string& url, const std::string& methodUrl, const HttpFields& form,
                             int abilityId);
    void HackNPCData(const std::string& url, const std::string& methodUrl, const HttpFields& form);
    void GetAllAbilitiesRoutine(const std::string& url, const std::string& methodUrl);

    void Get(const std::string& address, HttpCallback done);
    void Post(const std::string& address, const HttpFields& form, bool actsForPlayer, HttpCallback done);

    int pending_ = 0;
    static inline bool reportInFlight_ = false;
};

}  // namespace hb
