#pragma once
// The leaderboard page's files (server/web/), compiled into the server.

#include <span>
#include <string_view>

namespace hb {

struct WebAsset {
    std::string_view path;  ///< "/index.html", "/leaderboard.js", ...
    std::string_view contentType;
    std::string_view body;
};

std::span<const WebAsset> WebAssets();

}  // namespace hb
