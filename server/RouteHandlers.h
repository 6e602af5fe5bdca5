#pragma once
// The handler of each route of RouteTable: it reads the path's argument, the form and the
// token, calls GameRules (or the store, for /health) and says what the reply is. Handlers
// keep no state between requests and are called from many threads at once; the rate limit,
// an unknown route and a fault thrown by a handler are the router's.

#include <optional>
#include <string>
#include <string_view>

namespace hb {

class DailyNetwork;
class RaidTickets;

class GameRules;
class Metrics;
class PlayerReplyCache;
class ServerLog;
class Store;
class WebSite;
struct HttpReply;
struct HttpRequest;

class RouteHandlers {
public:
    using Argument = std::optional<std::string_view>;

    /// All must outlive the handlers. `replyCache` keeps getUser's replies (nullptr: none);
    /// it must be the store's write observer. A non-empty `identity` is repeated by /health.
    /// `site` is the game's web build when there is one.
    RouteHandlers(GameRules& rules, Store& store, const Metrics& metrics, const ServerLog& log,
                  int schemaVersion, PlayerReplyCache* replyCache, std::string identity = {},
                  const WebSite* site = nullptr);

    // The game's routes; server/README.md tells what each answers.
    HttpReply GetUser(const HttpRequest& request, Argument id) const;
    HttpReply GetRandomUser(const HttpRequest& request, Argument id) const;
    HttpReply TopTen(const HttpRequest& request, Argument) const;
    HttpReply GetAllAbilities(const HttpRequest& request, Argument) const;
    HttpReply SendHackerNickname(const HttpRequest& request, Argument) const;
    HttpReply HideoutHacked(const HttpRequest& request, Argument) const;
    HttpReply NpcHacked(const HttpRequest& request, Argument) const;
    HttpReply PurchaseAbility(const HttpRequest& request, Argument) const;
    /// A raid ticket (server/RaidTickets).
    HttpReply RaidTicket(const HttpRequest& request, Argument) const;
    /// The board of the network of the day (404 when the server has no daily network).
    HttpReply Daily(const HttpRequest& request, Argument) const;
    // The runs of the network of the day (server/DailyRoutes.cpp).
    /// A run record posted for today's board: verified, then ranked or kept as practice.
    HttpReply PostDaily(const HttpRequest& request, Argument) const;
    /// Today's board with its ranking, and yesterday's winners.
    HttpReply DailyBoardReply(const HttpRequest& request, Argument) const;

    /// The network of the day the handlers serve, or null; it must outlive them.
    void SetDailyNetwork(const DailyNetwork* daily) { daily_ = daily; }
    /// The raid tickets the raid reports are verified with, or null (reports then paid on
    /// the client's word); it must outlive the handlers.
    void SetRaidTickets(const RaidTickets* raids) { raids_ = raids; }

    // The operations' routes.
    HttpReply Health(const HttpRequest& request, Argument) const;
    HttpReply MetricsText(const HttpRequest& request, Argument) const;
    /// `file` is a file of the game's web build or of the leaderboard page, or empty for the
    /// index: the game's when the server serves it, else the leaderboard's.
    HttpReply PageFile(const HttpRequest& request, Argument file) const;
    /// The leaderboard page's index, also when "/" is the game.
    HttpReply LeaderboardPage(const HttpRequest& request, Argument) const;

    const WebSite* Site() const { return site_; }

private:
    static HttpReply LeaderboardFile(std::string_view name);

    GameRules& rules_;
    Store& store_;
    const Metrics& metrics_;
    const ServerLog& log_;
    int schemaVersion_;
    PlayerReplyCache* replyCache_;
    std::string identity_;
    const WebSite* site_;
    const DailyNetwork* daily_ = nullptr;
    const RaidTickets* raids_ = nullptr;
    std::string catalogueBody_;  ///< the catalogue never changes while the server runs
};

}  // namespace hb
