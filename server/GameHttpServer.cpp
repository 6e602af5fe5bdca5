#include "server/GameHttpServer.h"

#include <utility>

#include "server/RouteTable.h"

namespace hb {

GameHttpServer::GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings)
    : settings_(std::move(settings)),
      metrics_(RouteTable::MetricsLabels()),
      handlers_(rules, store, metrics_, log, settings_.schemaVersion),
      router_(handlers_, metrics_, log, settings_.rateLimit),
      connections_(settings_, router_, log) {
    handlers_.SetDailyNetwork(settings_.daily);
}

}  // namespace hb
