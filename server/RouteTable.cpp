#include "server/RouteTable.h"

#include "server/RouteHandlers.h"
#include "server/WebAssets.h"
#include "server/WebSite.h"

namespace hb {

namespace {

using H = RouteHandlers;

// The game's routes in the order the game's client lists them, then the operations'.
constexpr RouteSpec kRoutes[] = {
    {.method = "GET", .path = "/getUser/<id>", .handler = &H::GetUser, .label = "getUser"},
    // The offer is written down: a lost raid on that hideout may then earn its owner fame.
    {.method = "GET",
     .path = "/getRandomUser/<id>",
     .handler = &H::GetRandomUser,
     .writes = true,
     .label = "getRandomUser"},
    {.method = "GET", .path = "/topten", .handler = &H::TopTen, .label = "topten"},
    {.method = "GET", .path = "/getAllAbilities", .handler = &H::GetAllAbilities, .label = "getAllAbilities"},
    {.method = "POST",
     .path = "/sendHackerNickname",
     .handler = &H::SendHackerNickname,
     .writes = true,
     .label = "sendHackerNickname"},
    {.method = "POST",
     .path = "/hideoutHacked",
     .handler = &H::HideoutHacked,
     .writes = true,
     .label = "hideoutHacked",
     .largeBody = true},  // a raid report carries its run record
    {.method = "POST",
     .path = "/npcHacked",
     .handler = &H::NpcHacked,
     .writes = true,
     .label = "npcHacked",
     .largeBody = true},
    {.method = "POST",
     .path = "/purchaseAbility",
     .handler = &H::PurchaseAbility,
     .writes = true,
     .label = "purchaseAbility"},
    // A raid begins: the server's seed and what the raid is played on (server/RaidTickets).
    {.method = "POST",
     .path = "/raidTicket",
     .handler = &H::RaidTicket,
     .writes = true,
     .label = "raidTicket"},
    {.method = "GET", .path = "/daily", .handler = &H::Daily, .label = "daily"},
    // The network of the day's runs: a run record is larger than any form of the game.
    {.method = "POST",
     .path = "/daily",
     .handler = &H::PostDaily,
     .writes = true,
     .label = "postDaily",
     .largeBody = true},
    {.method = "GET", .path = "/dailyBoard", .handler = &H::DailyBoardReply, .label = "dailyBoard"},
    {.method = "GET", .path = "/health", .handler = &H::Health, .label = "health", .rateLimited = false},
    {.method = "GET",
     .path = "/metrics",
     .handler = &H::MetricsText,
     .label = "metrics",
     .rateLimited = false},
    {.method = "GET", .path = "/leaderboard", .handler = &H::LeaderboardPage, .label = "leaderboard"},
    {.method = "GET", .path = "/<file>", .handler = &H::PageFile, .label = "page"},
};

constexpr bool EveryRouteIsComplete() {
    for (const RouteSpec& r : kRoutes) {
        if (r.label.empty() || r.label == RouteTable::kOtherLabel) return false;
        if (r.method != "GET" && r.method != "POST") return false;
        if (!r.path.starts_with('/')) return false;
        for (const RouteSpec& other : kRoutes) {
            if (&other != &r && other.label == r.label) return false;
        }
    }
    return true;
}
static_assert(EveryRouteIsComplete(),
              "every route needs a GET or POST method, a path from the root and a label of its own");

bool AnswersMethod(const RouteSpec& route, std::string_view method) {
    return method == route.method || (route.method == "GET" && method == "HEAD");
}

bool IsPageFile(std::string_view name, const WebSite* site) {
    if (site != nullptr && site->Find("/" + std::string(name)) != nullptr) return true;
    for (const WebAsset& asset : WebAssets()) {
        if (asset.path.size() == name.size() + 1 && asset.path.substr(1) == name) return true;
    }
    return false;
}

/// Whether `pattern` claims `path`; `argument` is then what its placeholder matched.
bool Claims(std::string_view pattern, std::string_view path, const WebSite* site,
            std::optional<std::string_view>& argument) {
    argument.reset();
    size_t open = pattern.find('<');
    if (open == std::string_view::npos) return path == pattern;
    std::string_view prefix = pattern.substr(0, open);
    if (!path.starts_with(prefix)) return prefix.size() > 1 && path == prefix.substr(0, prefix.size() - 1);
    std::string_view rest = path.substr(prefix.size());
    if (pattern.substr(open) == "<file>" && !rest.empty() && !IsPageFile(rest, site)) return false;
    argument = rest;
    return true;
}

}  // namespace

std::span<const RouteSpec> RouteTable::All() {
    return kRoutes;
}

RouteMatch RouteTable::Match(std::string_view method, std::string_view path, const WebSite* site) {
    RouteMatch first{.index = std::size(kRoutes)};
    for (size_t i = 0; i < std::size(kRoutes); ++i) {
        std::optional<std::string_view> argument;
        if (!Claims(kRoutes[i].path, path, site, argument)) continue;
        bool allowed = AnswersMethod(kRoutes[i], method);
        if (allowed || !first.route) first = {&kRoutes[i], i, allowed, argument};
        if (allowed) break;
    }
    return first;
}

bool RouteTable::TakesLargeBody(std::string_view method, std::string_view path) {
    const RouteMatch match = Match(method, path);
    return match.route != nullptr && match.methodAllowed && match.route->largeBody;
}

std::vector<std::string_view> RouteTable::MetricsLabels() {
    std::vector<std::string_view> labels;
    for (const RouteSpec& r : kRoutes) labels.push_back(r.label);
    labels.push_back(kOtherLabel);
    return labels;
}

}  // namespace hb
