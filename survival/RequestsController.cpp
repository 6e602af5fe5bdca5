/*
 * Sends the survival player's requests to the game server and turns each reply into a change of
 * the survival state followed by an event. A public operation shows the spinner, builds its form
 * where it needs one, and passes through Get or Post, which count the request as pending and also
 * give a kept raid report another chance. The reply then goes through JudgeEnvelope, which raises
 * the error event itself, so a routine that gets nullopt only has to stop; the random enemy's
 * reply is a bare record and is judged in its own routine. Raid reports sent with a ticket are
 * stored before they are sent and cleared only after a final answer, with one static flag keeping
 * a second copy from going out meanwhile.
 */
#include "survival/RequestsController.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "net/ServerResponseDTO.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/SurvivalBlueprints.h"
#include "survival/GameServerConnection.h"
#include "survival/GameServerSettings.h"
#include "survival/SurvivalAbilitiesHelper.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalPlayerRecords.h"

namespace hb {

namespace {

// Spells the form value with a capital first letter; std::to_string on a bool would send "1" or
// "0" instead.
const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// The failure is stored before the event is raised, so a listener that reads LastFailure() during
// the event sees this failure and not the one before. The word stays empty when the server gave
// none.
void RaiseError(ServerFailureKind kind, std::string word = {}) {
    GameServerSettings::LastFailure() = ServerFailure{kind, std::move(word)};
    EventManager::TriggerEvent(events::kServerRequestError);
}

// Clears the stored failure first, so that nothing listening to the success event finds the reason
// of an earlier request.
void RaiseSuccess() {
    GameServerSettings::LastFailure() = ServerFailure{};
    EventManager::TriggerEvent(events::kServerRequestSuccess);
}

// Gives an empty string for a body that is not JSON, is not an object, or has a status that is not
// text, so it can be called on an error page or an empty body.
std::string StatusWordOf(const std::string& body) {
    auto json = ParseJson(body);
    if (json && json->is_object()) {
        auto it = json->find("status");
        if (it != json->end() && it->is_string()) return it->get<std::string>();
    }
    return {};
}

// A number written as 5.0 does not pass, because it is parsed as a floating-point value; a key
// that is absent fails as well.
bool IsIntegerMember(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer();
}

/// A server player record as the success steps read it: an object with an integer id
/// and the three counters, and a list of purchased abilities.
bool IsPlayerRecord(const Json& player) {
    // This test comes first because the lookups below are meant for an object. Passing says
    // nothing about the range of the values: an id of 0 or a negative counter is accepted, and an
    // empty ability list is too.
    if (!player.is_object()) return false;
    for (const char* key : {"id", "currencyAmount", "fameAmount", "evidenceAmount"})
        if (!IsIntegerMember(player, key)) return false;
    auto abilities = player.find("purchasedAbilities");
    return abilities != player.end() && abilities->is_array();
}

// Names the one member a successful envelope must hold for its routine. PlayerData is checked down
// to the fields of the record, while the two lists are only checked to be arrays.
enum class Needs { PlayerData, AllUsers, AllAbilities };

/// Decides whether a reply is a failure. On failure it logs (except for a refused status
/// word, as the server's refusals are answers, not faults), raises "ServerRequestError"
/// and returns nullopt; otherwise the parsed envelope. With `player`, the reply is the
/// record of that player, and a record of anyone else is a failure.
std::optional<Json> JudgeEnvelope(const HttpResponse& r, const char* prefix, bool testHttpStatus, Needs needs,
                                  std::optional<int> player = std::nullopt) {
    // The checks run from the outside in: transport, HTTP status, JSON, status word, then content.
    // Each relies on the one before it, and the first to fail decides the kind, so a request
    // raises at most one error event here.
    if (r.isNetworkError) {
        Log::Error(std::string(prefix) + r.error);
        RaiseError(ServerFailureKind::Transport);
        return std::nullopt;
    }
    if (testHttpStatus && r.isHttpError) {
        Log::Error(std::string(prefix) + r.error);
        const std::string word = StatusWordOf(r.body);
        // Either sign is enough for Unauthorized: a 401 with an unreadable body, or the word
        // "unauthorized" under another error status. Any other HTTP error, such as a 404 with no
        // JSON, is Refused with an empty word.
        RaiseError(word == "unauthorized" || r.status == 401 ? ServerFailureKind::Unauthorized
                                                             : ServerFailureKind::Refused,
                   word);
        return std::nullopt;
    }
    auto json = ParseJson(r.body);
    if (!json || !json->is_object()) {
        Log::Error(std::string(prefix) + "the reply is not a JSON object");
        RaiseError(ServerFailureKind::BadReply);
        return std::nullopt;
    }
    auto status = json->find("status");
    // The comparison is exact, so "Success" is refused. A missing status or one that is not text
    // takes the same path, with an empty word.
    if (status == json->end() || !status->is_string() || status->get<std::string>() != "success") {
        const std::string word =
            status != json->end() && status->is_string() ? status->get<std::string>() : "";
        RaiseError(word == "unauthorized" ? ServerFailureKind::Unauthorized : ServerFailureKind::Refused,
                   word);
        return std::nullopt;
    }
    bool complete = false;
    // contains() has to come before the [] access, since [] on a non-const object would add a null
    // member for a missing key. An unlisted value of Needs would leave complete false and fail the
    // reply.
    switch (needs) {
        case Needs::PlayerData:
            complete = json->contains("playerData") && IsPlayerRecord((*json)["playerData"]);
            break;
        case Needs::AllUsers:
            complete = json->contains("allUsers") && (*json)["allUsers"].is_array();
            break;
        case Needs::AllAbilities:
            complete = json->contains("allAbilities") && (*json)["allAbilities"].is_array();
            break;
    }
    if (!complete) {
        Log::Error(std::string(prefix) + "the reply lacks what the game reads");
        RaiseError(ServerFailureKind::BadReply);
        return std::nullopt;
    }
    // Pass a player only together with Needs::PlayerData: the lookup below depends on
    // IsPlayerRecord having found an integer id.
    if (player) {
        // Read as long long so that a large id is not cut down to an int before the comparison:
        // 4294967297 stays different from player 1, where 32 bits would make them equal.
        const auto named = (*json)["playerData"]["id"].get<long long>();
        if (named != *player) {
            Log::Error(std::string(prefix) + "the reply is the record of player " + std::to_string(named) +
                       ", not of player " + std::to_string(*player));
            RaiseError(ServerFailureKind::BadReply);
            return std::nullopt;
        }
    }
    return json;
}

/// The typed envelope of a reply that JudgeEnvelope accepted.
ServerResponseDTO EnvelopeOf(const HttpResponse& r) {
    // Parses the body again, because JudgeEnvelope hands back plain JSON and not the typed form.
    // If the typed reading fails, the caller gets a default-constructed envelope.
    return ServerResponseDTO::CreateFromJSON(r.body).value_or(ServerResponseDTO{});
}

// Null when there is no survival manager. Replies arrive later than the requests, so the callbacks
// ask again through here and do not hold on to a pointer taken at sending time.
SurvivalGameManager* Game() {
    return SurvivalGameManager::instance.Get();
}

}  // namespace

// The address is read once, when the component wakes, and every request of this component is built
// from that copy.
void RequestsController::Awake() {
    serverUrl = GameServerConnection::For(GetObject().GetWorld()).ServerUrl();
}

int RequestsController::OwnId() {
    SurvivalGameManager* game = Game();
    return game ? game->GetPlayerInfoId() : -1;
}

void RequestsController::ShowSpinner() {
    EventManager::TriggerEvent(events::kShowSpinner);
}

// ---- Public operations ----

void RequestsController::GetPlayerDataFromServer() {
    ShowSpinner();
    // Without a player record the id is -1, and no address is built from it.
    if (OwnId() <= 0) return;
    GetPlayerData(serverUrl, getUserMethodUrl);
}

void RequestsController::GetRandomEnemyPlayerDataFromServer(CallbackMethod method) {
    ShowSpinner();
    if (OwnId() <= 0) return;
    GetRandomEnemyPlayerData(serverUrl, getRandomEnemyUrl, std::move(method));
}

void RequestsController::GetTopTenUsers() {
    ShowSpinner();
    GetTopTenUsersRoutine(serverUrl, getTop10PlayersUrl);
}

void RequestsController::GetAllAbilities() {
    ShowSpinner();
    GetAllAbilitiesRoutine(serverUrl, getAllAbilitiesUrl);
}

// On success the callback runs after the new player has been handed to the save and to the
// survival manager, so it can already use the new id.
void RequestsController::SendHackerNicknameData(const std::string& hackerNickname, CallbackMethod method) {
    ShowSpinner();
    CreateNewPlayer(serverUrl, sendHackerNickname, PrepareHackerForm(hackerNickname), std::move(method));
}

// Sends the result directly, with no ticket and no kept copy: if this request fails it is not
// repeated, unlike one made through SendRaidReport.
void RequestsController::SendHackHideoutData(bool isVictory, int currencyStolen) {
    ShowSpinner();
    HackHideoutData(serverUrl, sendEnemyPlayerHideoutHackedUrl,
                    PrepareEnemyPlayerDataForm(isVictory, currencyStolen));
}

void RequestsController::SendHackNPCData(int currencyStolen) {
    ShowSpinner();
    HackNPCData(serverUrl, sendNPCHackedUrl, PrepareNPCDataForm(currencyStolen));
}

// The ability id is passed twice on purpose: once in the form for the server, and once for the
// reply step, which builds the name of the purchase event from it.
void RequestsController::SendPurchaseAbilityData(int abilityId, int abilityLevel) {
    ShowSpinner();
    PurchaseAbilityData(serverUrl, purchaseAbilityUrl,
                        PreparePurchaseAbilityDataForm(abilityId, abilityLevel), abilityId);
}

// ---- Forms ----

HttpFields RequestsController::PrepareHackerForm(const std::string& hackerNickname) {
    return {{"nickname", hackerNickname}};
}

HttpFields RequestsController::PrepareEnemyPlayerDataForm(bool isVictory, int currencyStolen) {
    SurvivalGameManager* game = Game();
    // Falls back to 0 when no enemy has been loaded. The defender is the last enemy fetched, which
    // is why SendRaidReport writes the ticket's own defender over this field.
    const int defenderId = game && game->GetLastEnemyPlayerInfo() ? game->GetLastEnemyPlayerInfo()->id : 0;
    return {{"attackerId", std::to_string(OwnId())},
            {"defenderId", std::to_string(defenderId)},
            {"isAttackerWin", TrueFalse(isVictory)},
            {"currencyStolen", std::to_string(currencyStolen)}};
}

// Difficulty and evidence are read from the managers at the moment of the call, so build the form
// while the raid's values still stand. Without a manager the value sent is 0.
HttpFields RequestsController::PrepareNPCDataForm(int currencyStolen) {
    SurvivalGameManager* game = Game();
    const int difficulty = game ? game->CalculateLevelDifficulty() : 0;
    const int evidence =
        SurvivalHideoutManager::instance ? SurvivalHideoutManager::instance->GetEvidenceCount() : 0;
    // The player's own id goes under a different name in each form: "id" here, "attackerId" for a
    // hideout raid and "userId" for a purchase. Keep them apart when editing.
    return {{"id", std::to_string(OwnId())},
            {"difficulty", std::to_string(difficulty)},
            {"currencyStolen", std::to_string(currencyStolen)},
            {"currentEvidenceCount", std::to_string(evidence)}};
}

HttpFields RequestsController::PreparePurchaseAbilityDataForm(int abilityId, int abilityLevel) {
    return {{"userId", std::to_string(OwnId())},
            {"abilityId", std::to_string(abilityId)},
            {"abilityLevel", std::to_string(abilityLevel)}};
}

// ---- Sending ----

namespace {
/// Any request to the server is a moment to try the kept report again.
void ResendKeptReport() {
    if (SurvivalGameManager* game = Game()) game->ResendPendingReportSoon();
}
}  // namespace

// The callback holds a bare this, so it depends on the client running it only while the component
// passed beside it is alive. The count drops before done runs, so code inside done no longer sees
// its own request in PendingRequests().
void RequestsController::Get(const std::string& address, HttpCallback done) {
    ResendKeptReport();
    ++pending_;
    GameServerConnection::For(GetObject().GetWorld())
        .Client()
        .Get(address, Ref<Component>(this), [this, done = std::move(done)](const HttpResponse& r) {
            --pending_;
            done(r);
        });
}

void RequestsController::Post(const std::string& address, const HttpFields& form, bool actsForPlayer,
                              HttpCallback done) {
    // SendPendingReport sets the flag before it calls Post, so the report's own request does not
    // ask for the report to be sent again.
    if (!reportInFlight_) ResendKeptReport();
    HttpFields headers;
    // The token is looked up at sending time. With no player record or an empty token the request
    // still goes out, only without the header, and the server's answer decides.
    if (actsForPlayer) {
        SurvivalGameManager* game = Game();
        if (game && game->GetPlayerInfo() && !game->GetPlayerInfo()->token.empty())
            headers.emplace_back("Authorization", "Bearer " + game->GetPlayerInfo()->token);
    }
    ++pending_;
    GameServerConnection::For(GetObject().GetWorld())
        .Client()
        .PostForm(
            address, form, Ref<Component>(this),
            [this, done = std::move(done)](const HttpResponse& r) {
                --pending_;
                done(r);
            },
            std::move(headers));
}

// ---- Request routines ----

void RequestsController::GetPlayerData(const std::string& url, const std::string& methodUrl) {
    // The id is fixed when the request is made and handed to the judge: if player 7 was asked for
    // and the reply names player 9, it becomes a BadReply and the state is left alone.
    const int asked = OwnId();
    Get(url + methodUrl + "/" + std::to_string(asked), [asked](const HttpResponse& r) {
        auto reply = JudgeEnvelope(r, "GetPlayerData::Error: ", true, Needs::PlayerData, asked);
        if (!reply) return;
        Log::Trace("=========== GetPlayerData success =============");
        if (SurvivalGameManager* game = Game())
            game->UpdatePlayerInfoWithServerJSON(EnvelopeOf(r).playerData);
        RaiseSuccess();
        Log::Trace("=========== GetPlayerData success END =============");
    });
}

void RequestsController::GetRandomEnemyPlayerData(const std::string& url, const std::string& methodUrl,
                                                  CallbackMethod method) {
    Get(url + methodUrl + "/" + std::to_string(OwnId()), [method = std::move(method)](const HttpResponse& r) {
        constexpr const char* prefix = "GetEnemyPlayerData::Error: ";
        // The body here is the enemy's record itself, with no status envelope around it, so
        // JudgeEnvelope does not fit. Each HTTP error counts as Refused, including a 401.
        if (r.isNetworkError || r.isHttpError) {
            Log::Error(prefix + r.error);
            RaiseError(r.isNetworkError ? ServerFailureKind::Transport : ServerFailureKind::Refused,
                       StatusWordOf(r.body));
            return;
        }
        // An empty body is the server's way of saying there is nobody else to raid.
        if (!r.body.empty()) {
            auto json = ParseJson(r.body);
            if (!json || !json->is_object() || !IsPlayerRecord(*json)) {
                Log::Error(std::string(prefix) + "the reply is not a player record");
                RaiseError(ServerFailureKind::BadReply);
                return;
            }
        }
        SurvivalGameManager* game = Game();
        if (game) {
            // Also called with an empty body, when there is nobody to raid; the id test below then
            // decides whether a hideout level is made current.
            game->UpdateEnemyPlayerInfoWithServerJSON(r.body);
            // Only a real enemy's hideout can be raided.
            if (game->GetLastEnemyPlayerInfo() && game->GetLastEnemyPlayerInfo()->id > 0)
                game->MakeHideoutLevelACurrentLevel();
        }
        // Runs even when no enemy was found, so the caller has to look at the last enemy's id
        // before it offers a raid.
        if (method) method();
        RaiseSuccess();
    });
}

void RequestsController::CreateNewPlayer(const std::string& url, const std::string& methodUrl,
                                         const HttpFields& form, CallbackMethod method) {
    // False, because the player being created has no token yet; the token comes with this reply.
    Post(url + methodUrl, form, false, [method = std::move(method)](const HttpResponse& r) {
        auto reply = JudgeEnvelope(r, "PostPlayerData error: ", true, Needs::PlayerData);
        if (!reply) return;
        const Json& player = (*reply)["playerData"];
        auto token = player.find("token");
        const ServerSurvivalPlayerInfoDTO created = EnvelopeOf(r).playerData;
        // JudgeEnvelope has only shown that the id is an integer, so an id of 0 gets this far and
        // is stopped here. It does not look at the token at all, and without one the player could
        // not act later.
        if (created.id <= 0 || token == player.end() || !token->is_string() ||
            token->get<std::string>().empty()) {
            Log::Error("PostPlayerData error: the reply lacks the new player's id or token");
            RaiseError(ServerFailureKind::BadReply);
            return;
        }
        SurvivalGameManager* game = Game();
        if (game) game->UpdatePlayerInfoWithServerJSON(created);
        // The token is taken from the JSON and joined with the created player into the record that
        // is saved. A failed save is logged but does not end the step: the same record is still
        // set in the survival manager and success is raised.
        const SurvivalPlayerInfoDTO record = GenerateDataForSave(created, token->get<std::string>());
        if (!PersistanceHelper::SaveSurvivalPlayerInfoToFile(record))
            Log::Error("PostPlayerData error: the new survival player could not be saved");
        if (game) game->SetPlayerInfo(record);
        if (method) method();
        RaiseSuccess();
    });
}

void RequestsController::HackHideoutData(const std::string& url, const std::string& methodUrl,
                                         const HttpFields& form) {
    // OwnId() is evaluated as the lambda is built, so the reply is checked against the player who
    // sent the raid, even if the record changes before the answer.
    Post(url + methodUrl, form, true, [asked = OwnId()](const HttpResponse& r) {
        auto reply = JudgeEnvelope(r, "HackHideoutData::Error: ", true, Needs::PlayerData, asked);
        if (!reply) return;
        if (SurvivalGameManager* game = Game())
            game->UpdatePlayerInfoWithServerJSON(EnvelopeOf(r).playerData);
        RaiseSuccess();
    });
}

void RequestsController::GetTopTenUsersRoutine(const std::string& url, const std::string& methodUrl) {
    Get(url + methodUrl, [](const HttpResponse& r) {
        auto reply = JudgeEnvelope(r, "GetTopTenUsers::Error: ", true, Needs::AllUsers);
        // Logged after the judging but before the early return, so the text of a refused reply is
        // also in the trace.
        if (!r.isNetworkError) Log::Trace(r.body);
        if (!reply) return;
        if (SurvivalGameManager* game = Game()) game->SetTop10Players(EnvelopeOf(r).allUsers);
        RaiseSuccess();
    });
}

void RequestsController::PurchaseAbilityData(const std::string& url, const std::string& methodUrl,
                                             const HttpFields& form, int abilityId) {
    Post(url + methodUrl, form, true, [abilityId, asked = OwnId()](const HttpResponse& r) {
        if (!r.isNetworkError) Log::Trace(r.body);
        auto reply = JudgeEnvelope(r, "PurchaseAbilityData::Error: ", true, Needs::PlayerData, asked);
        if (!reply) return;
        if (SurvivalGameManager* game = Game())
            game->UpdatePlayerInfoWithServerJSON(EnvelopeOf(r).playerData);
        // The event for this one ability goes first, then the general one, and both follow the
        // update, so listeners read the player as it is after the purchase.
        EventManager::TriggerEvent(events::EventNameWithId(events::kSurvivalAbilityPurchased, abilityId));
        EventManager::TriggerEvent(events::kSomeAbilityPurchased);
        RaiseSuccess();
    });
}

void RequestsController::HackNPCData(const std::string& url, const std::string& methodUrl,
                                     const HttpFields& form) {
    Post(url + methodUrl, form, true, [asked = OwnId()](const HttpResponse& r) {
        if (!r.isNetworkError) Log::Trace(r.body);
        auto reply = JudgeEnvelope(r, "HackNPCData::Error: ", true, Needs::PlayerData, asked);
        if (!reply) return;
        if (SurvivalGameManager* game = Game())
            game->UpdatePlayerInfoWithServerJSON(EnvelopeOf(r).playerData);
        EventManager::TriggerEvent(events::kCurrencyInVaultValueChanged);
        RaiseSuccess();
    });
}

// ---- Raid tickets and kept reports ----

void RequestsController::RequestRaidTicket(bool hideout, int blueprint, int defenderId,
                                           std::function<void(bool)> done) {
    ShowSpinner();
    HttpFields form = {{"id", std::to_string(OwnId())}, {"kind", hideout ? "hideout" : "corporate"}};
    // Only the field that fits the kind is sent: the defender for a hideout, the blueprint for a
    // corporate raid. The other argument is ignored.
    if (hideout)
        form.emplace_back("defenderId", std::to_string(defenderId));
    else
        form.emplace_back("blueprint", std::to_string(blueprint));
    Post(serverUrl + raidTicketUrl, form, true,
         [done = std::move(done), asked = OwnId()](const HttpResponse& r) {
             auto reply = JudgeEnvelope(r, "RaidTicket::Error: ", true, Needs::PlayerData, asked);
             SurvivalGameManager* game = Game();
             // Points into reply, which lives until the callback ends. It stays null both for a
             // reply the judge rejected and for an accepted one without the member; only the
             // second still needs its own log line below.
             const Json* t = reply && reply->contains("raidTicket") ? &(*reply)["raidTicket"] : nullptr;
             if (t == nullptr || !t->is_object() || !t->contains("ticket") || !t->contains("seed") ||
                 game == nullptr) {
                 if (reply) Log::Error("RaidTicket::Error: the reply holds no ticket");
                 if (game) game->raidTicket.reset();
                 if (done) done(false);
                 return;
             }
             RaidTicketInfo ticket;
             // Reading a member of the wrong type throws, and so does a defender entry that is not
             // an object. The ticket is filled in a local variable, so a throw halfway leaves no
             // part of it in the game. Absent optional members take defaults: an entry with an id
             // and no level becomes level 0, and any kind other than "hideout" counts as
             // corporate.
             try {
                 ticket.id = (*t)["ticket"].get<std::string>();
                 ticket.hideout = t->value("kind", std::string()) == "hideout";
                 ticket.blueprint = t->value("blueprint", 0);
                 ticket.defenderId = t->value("defenderId", 0);
                 ticket.seed = (*t)["seed"].get<uint64_t>();
                 for (const Json& a : t->value("defender", Json::array()))
                     ticket.defender.push_back({a.value("id", 0), a.value("level", 0)});
             } catch (const std::exception&) {
                 Log::Error("RaidTicket::Error: the ticket is not one the game reads");
                 game->raidTicket.reset();
                 if (done) done(false);
                 return;
             }
             // The player as the ticket was issued: the raid is played with exactly these abilities.
             // The envelope with the ticket beside it: the player record is read on its own.
             const ServerSurvivalPlayerInfoDTO player =
                 ServerSurvivalPlayerInfoDTO::CreateFromJSON(DumpJson((*reply)["playerData"], false))
                     .value_or(ServerSurvivalPlayerInfoDTO{});
             // Levels and player record are set before the ticket is accepted, so the raid does
             // not begin with older abilities. The ticket is moved away below and must not be read
             // after that.
             SurvivalAbilitiesHelper::ReplaceAllLevelsFromServer(player.purchasedAbilities);
             game->UpdatePlayerInfoWithServerJSON(player);
             game->AcceptRaidTicket(std::move(ticket));
             RaiseSuccess();
             // Comes after the success event, while the callbacks of the other routines run before
             // it.
             if (done) done(true);
         });
}

void RequestsController::SendRaidReport(const RaidTicketInfo& ticket, const std::string& record,
                                        bool isVictory, int currencyStolen) {
    SurvivalGameManager* game = Game();
    if (game == nullptr) return;
    // The old fields as the route has always read them, and the ticket and the record.
    HttpFields form = ticket.hideout ? PrepareEnemyPlayerDataForm(isVictory, currencyStolen)
                                     : PrepareNPCDataForm(currencyStolen);
    // The form was built with the last enemy fetched, which may have changed since the ticket was
    // issued: with a ticket for player 12 and player 15 loaded last, "15" is replaced by "12".
    if (ticket.hideout)
        for (auto& [name, value] : form)
            if (name == "defenderId") value = std::to_string(ticket.defenderId);
    form.emplace_back("ticket", ticket.id);
    form.emplace_back("record", record);
    // Stored as a list of pairs, such as [["id","7"],["difficulty","3"]], which keeps the order of
    // the fields and lets SendPendingReport rebuild the same form.
    Json fields = Json::array();
    for (const auto& [name, value] : form) fields.push_back(Json::array({name, value}));
    // Holds the route and not the full address, so a later attempt goes to the server then in use.
    // The token is left out of the kept text, as Post adds it on each sending.
    const Json kept = {{"route", ticket.hideout ? sendEnemyPlayerHideoutHackedUrl : sendNPCHackedUrl},
                       {"player", OwnId()},
                       {"fields", fields}};
    // Keep first, then send: sending works from the kept text, and a report that gets no answer is
    // still there for the next try.
    game->KeepPendingReport(DumpJson(kept, false));
    game->SendPendingReportNow();
}

bool RequestsController::SendPendingReport() {
    SurvivalGameManager* game = Game();
    // True also covers the case of nothing to send; false is returned only while another copy is
    // waiting for its answer.
    if (game == nullptr || game->PendingReport().empty()) return true;
    if (reportInFlight_) return false;
    auto kept = ParseJson(game->PendingReport());
    // A report kept by player 7 cannot go out as player 9, since Post would add the token of
    // player 9 to it. It is cleared, because keeping it would bring the same rejection on each
    // attempt.
    if (!kept || !kept->is_object() || !kept->contains("fields") || kept->value("player", -1) != OwnId()) {
        Log::Error("The kept raid report is not one this player can send; it is dropped");
        game->KeepPendingReport({});
        return true;
    }
    HttpFields form;
    for (const Json& pair : (*kept)["fields"])
        if (pair.is_array() && pair.size() == 2)
            form.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    const std::string route = kept->value("route", std::string());
    // Must be set before Post, which reads it to decide whether to bring up the kept report. It is
    // static, so it holds back every RequestsController and not just this one.
    reportInFlight_ = true;
    ShowSpinner();
    Post(serverUrl + route, form, true, [asked = OwnId(), route](const HttpResponse& r) {
        // Cleared before anything else, because the judge raises events, and a listener that makes
        // a request should find the report free to be sent again.
        reportInFlight_ = false;
        SurvivalGameManager* game = Game();
        // No answer, or the server could not take it now: the report stays and goes again.
        const bool again = r.isNetworkError || r.status == 429 || r.status >= 500;
        // Judged even when the report is going to stay, so the failure event is raised either way.
        auto reply = JudgeEnvelope(r, "RaidReport::Error: ", true, Needs::PlayerData, asked);
        if (again) {
            Log::Info("The raid report stays kept: the server did not take it (" + route + ")");
            return;
        }
        // Reached only with a final answer, whether success or refusal. A 503 or 429 has already
        // returned above with the report kept, while a 400 clears it here, so a report the server
        // rejects is not sent forever.
        if (game) game->KeepPendingReport({});
        if (!reply) {
            Log::Error("The server refused the raid report (" + route + "): " + StatusWordOf(r.body));
            return;
        }
        if (game) game->UpdatePlayerInfoWithServerJSON(EnvelopeOf(r).playerData);
        EventManager::TriggerEvent(events::kCurrencyInVaultValueChanged);
        RaiseSuccess();
    });
    return true;
}

void RequestsController::GetAllAbilitiesRoutine(const std::string& url, const std::string& methodUrl) {
    // The list of abilities is the same for everyone, so the address carries no player id and the
    // reply is not checked against one.
    Get(url + methodUrl, [](const HttpResponse& r) {
        if (!r.isNetworkError) Log::Trace(r.body);
        auto reply = JudgeEnvelope(r, "GetAllAbilities::Error: ", true, Needs::AllAbilities);
        if (!reply) return;
        if (SurvivalGameManager* game = Game()) game->SetAllAbilities(EnvelopeOf(r).allAbilities);
        RaiseSuccess();
    });
}

}  // namespace hb
