#pragma once
// Every endpoint of the server, declared once (RouteTable.cpp): its method, its path, the
// handler that answers it, whether answering it writes to the store, and the label its
// requests are counted and logged under. The router, the metrics and server/README.md's
// protocol table follow it; a test holds the README to it. Adding an endpoint is a row
// there, its handler in RouteHandlers and its row in the README.
//
// Paths. A pattern is a literal path ("/topten"), or a prefix with a placeholder at its end:
// - "/name/<id>" claims "/name/" followed by anything (the handler gets that text, which may
//   be empty or hold more slashes) and also the bare "/name" (with no argument), so that a
//   request for it is that route's refusal, counted under its label;
// - "/<file>" claims "/" (argument "") and each file of the pages: the game's web build when
//   the server serves one (see WebSite), and the leaderboard page ("leaderboard.js").
// A path belongs to the first route whose pattern claims it and that answers the method, else
// to the first that claims it; a route declared "GET" also answers HEAD.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace hb {

class RouteHandlers;
class WebSite;
struct HttpReply;
struct HttpRequest;

struct RouteSpec {
    /// A handler gets the request and the text the path's placeholder matched: nullopt for a
    /// literal path and for the bare "/name" of a "/name/<...>" pattern.
    using Handler = HttpReply (RouteHandlers::*)(const HttpRequest&, std::optional<std::string_view>) const;

    std::string_view method;  ///< "GET" (HEAD too) or "POST"
    std::string_view path;    ///< the pattern, see above
    Handler handler;          ///< no default: a row without one is a build warning, and warnings are errors
    bool writes = false;      ///< answered on a store thread: it may wait for the database's writer
    std::string_view label;   ///< the route's name in /metrics and in the request log
    bool rateLimited = true;  ///< false for the probes a load balancer and a scraper send
    /// Its body may be as long as HttpSettings::maxLargeBodyBytes (a run record), not only
    /// maxBodyBytes.
    bool largeBody = false;
};

struct RouteMatch {
    const RouteSpec* route = nullptr;  ///< no route claims the path when null
    size_t index = 0;                  ///< the route's place in the table; the table's size when none
    bool methodAllowed = false;        ///< the route answers the request's method
    std::optional<std::string_view> argument{};  ///< views into the matched path
};

class RouteTable {
public:
    static std::span<const RouteSpec> All();
    /// The route `path` (decoded, without its query) belongs to, see above; `site` is the
    /// game's web build the server serves, if any.
    static RouteMatch Match(std::string_view method, std::string_view path, const WebSite* site = nullptr);

    /// The label of the requests no route claims.
    static constexpr std::string_view kOtherLabel = "other";
    /// Every route's label in table order, then kOtherLabel: the metrics' series, in the
    /// order of RouteMatch::index.
    static std::vector<std::string_view> MetricsLabels();
    /// Whether the route of `method` and `path` takes a large body (RouteSpec::largeBody).
    static bool TakesLargeBody(std::string_view method, std::string_view path);
};

}  // namespace hb
