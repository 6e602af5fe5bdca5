#include "server/RequestRouter.h"

#include <chrono>
#include <cmath>

#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/Metrics.h"
#include "server/RaidTickets.h"
#include "server/RouteHandlers.h"
#include "server/RouteTable.h"
#include "server/ServerLog.h"

namespace hb {

namespace {

constexpr size_t kMaxLoggedPath = 160;

}  // namespace

RequestRouter::RequestRouter(const RouteHandlers& handlers, Metrics& metrics, const ServerLog& log,
                             int rateLimit)
    : handlers_(handlers), metrics_(metrics), log_(log), limiter_(rateLimit) {}

bool RequestRouter::Writes(const HttpRequest& in) const {
    RouteMatch match = RouteTable::Match(in.method, in.path, handlers_.Site());
    return match.route && match.methodAllowed && match.route->writes;
}

HttpReply RequestRouter::Answer(const HttpRequest& in) {
    RouteMatch match = RouteTable::Match(in.method, in.path, handlers_.Site());
    if ((!match.route || match.route->rateLimited) && !limiter_.Allow(in.remote, in.arrived)) {
        HttpReply reply = HttpReply::Refusal(429);
        reply.headers.emplace_back("Retry-After", "1");
        return reply;
    }
    if (!match.route || !match.methodAllowed) return HttpReply::Refusal(404);
    try {
        return (handlers_.*(match.route->handler))(in, match.argument);
    } catch (const std::exception& e) {
        log_.Write(LogSeverity::Error, "route failed", {{"error", e.what()}});
    } catch (...) {
        log_.Write(LogSeverity::Error, "route failed", {{"error", "unknown exception"}});
    }
    return HttpReply::Refusal(500);
}

void RequestRouter::Record(const HttpRequest& in, const HttpReply& reply) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - in.start).count();
    RouteMatch match = RouteTable::Match(in.method, in.path, handlers_.Site());
    metrics_.Record(match.index, reply.code, seconds);
    if (reply.word == status::kRecordRefused) {
        // A raid the game reports that does not play again as stated: forged, or a game and a
        // server that disagree on the rules. Either way the operator should hear of it.
        log_.Write(LogSeverity::Warn, "raid report refused",
                   {{"path", in.path.substr(0, kMaxLoggedPath)},
                    {"remote", std::string(in.remote)},
                    {"reason", reply.detail}});
    }
    if (!log_.Enabled(LogSeverity::Info)) return;
    Json fields = {{"method", std::string(in.method)},
                   {"route", match.route ? match.route->label : RouteTable::kOtherLabel},
                   {"path", in.path.substr(0, kMaxLoggedPath)},
                   {"code", reply.code},
                   {"ms", std::round(seconds * 1e6) / 1e3},
                   {"remote", std::string(in.remote)}};
    if (!reply.word.empty()) fields["status"] = reply.word;
    if (!reply.detail.empty()) fields["detail"] = reply.detail;
    log_.Write(LogSeverity::Info, "request", fields);
}

}  // namespace hb
