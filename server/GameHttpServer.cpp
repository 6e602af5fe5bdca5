/*
 * Wires the server's parts together and ties the reply cache to the store's writes for the
 * server's lifetime.
 */
#include "server/GameHttpServer.h"

#include <utility>

#include "server/RouteTable.h"

namespace hb {

// The parameter is moved into settings_ first, so the later initializers must read settings_ and
// not `settings`.
GameHttpServer::GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings,
                               const WebSite* site)
    : settings_(std::move(settings)),
      store_(store),
      metrics_(RouteTable::MetricsLabels()),
      replyCache_(settings_.replyCacheMaxAge),
      handlers_(rules, store, metrics_, log, settings_.schemaVersion,
                settings_.replyCache ? &replyCache_ : nullptr, settings_.identity, site),
      router_(handlers_, metrics_, log, settings_.rateLimit),
      connections_(settings_, router_, log) {
    handlers_.SetDailyNetwork(settings_.daily);
    handlers_.SetRaidTickets(settings_.raids);
    if (settings_.replyCache) store_.SetWriteObserver(&replyCache_);
}

GameHttpServer::~GameHttpServer() {
    // Detached before the members are destroyed, or the store would keep a pointer to a dead
    // cache.
    if (settings_.replyCache) store_.SetWriteObserver(nullptr);
}

}  // namespace hb
