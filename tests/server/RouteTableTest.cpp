// The route table against what follows it: the README's protocol table, the metrics' series,
// and the paths each route claims (what /metrics and the request log count a request under).

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/Metrics.h"
#include "server/RouteTable.h"

namespace hb {
namespace {

/// "METHOD path" of every row of server/README.md's protocol table (the one headed "Request").
std::vector<std::string> ReadmeProtocolRows() {
    std::ifstream in(std::string(HB_SOURCE_DIR) + "/server/README.md");
    std::vector<std::string> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.starts_with("| Request |")) {
            inTable = true;
            std::getline(in, line);  // the |---| line
            continue;
        }
        if (!inTable) continue;
        if (!line.starts_with("| ")) break;
        std::string cell = line.substr(2, line.find(" |", 2) - 2);  // "GET `/getUser/<id>`"
        size_t open = cell.find('`'), close = cell.rfind('`');
        if (open == std::string::npos || close == open) {
            rows.push_back("unreadable row: " + line);
            continue;
        }
        std::string method = cell.substr(0, cell.find(' '));
        rows.push_back(method + " " + cell.substr(open + 1, close - open - 1));
    }
    return rows;
}

TEST(RouteTable, TheReadmeProtocolTableListsEveryRouteAndNoOther) {
    std::vector<std::string> routes;
    for (const RouteSpec& r : RouteTable::All())
        routes.push_back(std::string(r.method) + " " + std::string(r.path));
    std::vector<std::string> readme = ReadmeProtocolRows();
    ASSERT_FALSE(readme.empty())
        << "no protocol table (a header row starting \"| Request |\") in server/README.md";
    std::sort(routes.begin(), routes.end());
    std::sort(readme.begin(), readme.end());
    EXPECT_EQ(readme, routes) << "server/README.md's protocol table and server/RouteTable.cpp disagree";
}

TEST(RouteTable, EveryRouteHasAHandlerAndItsOwnMetricsSeries) {
    auto routes = RouteTable::All();
    std::vector<std::string_view> labels = RouteTable::MetricsLabels();
    ASSERT_EQ(labels.size(), routes.size() + 1);
    EXPECT_EQ(labels.back(), RouteTable::kOtherLabel);
    Metrics metrics(labels);
    for (size_t i = 0; i < labels.size(); ++i) metrics.Record(i, 200 + static_cast<int>(i), 0.001);
    const std::string text = metrics.Render();
    for (size_t i = 0; i < routes.size(); ++i) {
        EXPECT_NE(routes[i].handler, nullptr) << routes[i].path;
        EXPECT_EQ(labels[i], routes[i].label);
        // Each route counts under its own label only: a shared or missing label would show
        // another count here, or none.
        std::string series = "hexbreach_requests_total{route=\"" + std::string(routes[i].label) +
                             "\",code=\"" + std::to_string(200 + i) + "\"} 1\n";
        EXPECT_NE(text.find(series), std::string::npos) << series << text;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), routes[i].label), 1) << routes[i].label;
    }
}

struct MatchCase {
    const char* method;
    const char* path;
    std::string_view label;  ///< the route it belongs to, or "other"
    bool allowed;
    std::optional<std::string_view> argument;
};

TEST(RouteTable, APathBelongsToTheRouteThatClaimsIt) {
    const MatchCase cases[] = {
        {"GET", "/getUser/17", "getUser", true, "17"},
        {"HEAD", "/getUser/17", "getUser", true, "17"},
        {"GET", "/getUser", "getUser", true, std::nullopt},  // the bare name: the route's own refusal
        {"GET", "/getUser/", "getUser", true, ""},
        {"GET", "/getUser/1/2", "getUser", true, "1/2"},
        {"POST", "/getUser/1", "getUser", false, "1"},
        {"GET", "/getUserX", "other", false, std::nullopt},
        {"GET", "//getUser/1", "other", false, std::nullopt},
        {"GET", "getUser/1", "other", false, std::nullopt},
        {"GET", "/getRandomUser/5", "getRandomUser", true, "5"},
        {"GET", "/topten", "topten", true, std::nullopt},
        {"GET", "/topten/", "other", false, std::nullopt},
        {"POST", "/purchaseAbility", "purchaseAbility", true, std::nullopt},
        {"GET", "/purchaseAbility", "purchaseAbility", false, std::nullopt},
        {"HEAD", "/sendHackerNickname", "sendHackerNickname", false, std::nullopt},
        {"PUT", "/health", "health", false, std::nullopt},
        {"GET", "/", "page", true, ""},
        {"GET", "/index.html", "page", true, "index.html"},
        {"HEAD", "/leaderboard.css", "page", true, "leaderboard.css"},
        {"GET", "/index.htm", "other", false, std::nullopt},
        {"GET", "/nothing/here", "other", false, std::nullopt},
        {"GET", "", "other", false, std::nullopt},
    };
    const auto routes = RouteTable::All();
    for (const MatchCase& c : cases) {
        RouteMatch m = RouteTable::Match(c.method, c.path);
        std::string what = std::string(c.method) + " " + c.path;
        EXPECT_EQ(m.route ? m.route->label : RouteTable::kOtherLabel, c.label) << what;
        EXPECT_EQ(m.index, m.route ? static_cast<size_t>(m.route - routes.data()) : routes.size()) << what;
        EXPECT_EQ(m.methodAllowed, c.allowed) << what;
        EXPECT_EQ(m.argument, c.argument) << what;
    }
}

}  // namespace
}  // namespace hb
