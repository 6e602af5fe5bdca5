#pragma once
// Answers a request the connection has read whole: the rate limit (never for the probes), the
// route of RouteTable the path belongs to, that route's handler, and a fault thrown by the
// handler turned into a 500; then counts and logs the request. Called from many threads at
// once.

#include "server/RateLimiter.h"

namespace hb {

class Metrics;
class RouteHandlers;
class ServerLog;
struct HttpReply;
struct HttpRequest;

class RequestRouter {
public:
    /// All three must outlive the router. `rateLimit` is requests per second per address; 0 is off.
    RequestRouter(const RouteHandlers& handlers, Metrics& metrics, const ServerLog& log, int rateLimit);

    /// Whether answering `request` may write to the store: the connection then answers it on
    /// a store thread, so that a wait for the database never holds up a loop.
    bool Writes(const HttpRequest& request) const;
    /// The reply to `request`; no route, or a method its route does not answer, is a 404.
    HttpReply Answer(const HttpRequest& request);
    /// Counts and logs a request once its reply is written, also one the connection refused
    /// before any route saw it (its path may then be empty).
    void Record(const HttpRequest& request, const HttpReply& reply);

private:
    const RouteHandlers& handlers_;
    Metrics& metrics_;
    const ServerLog& log_;
    RateLimiter limiter_;
};

}  // namespace hb
