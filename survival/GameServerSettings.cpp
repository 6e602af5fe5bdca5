/*
 * Keeps the settings and the last failure as function-local statics, built on first use and handed
 * out by reference.
 */
#include "survival/GameServerSettings.h"

namespace hb {

GameServerSettings& GameServerSettings::Current() {
    static GameServerSettings settings;
    return settings;
}

ServerFailure& GameServerSettings::LastFailure() {
    static ServerFailure failure;
    return failure;
}

std::string GameServerSettings::NormalisedUrl(std::string url) {
    if (url.empty() || url.back() != '/') url.push_back('/');
    return url;
}

bool GameServerSettings::IsLocalDefault(const std::string& url) {
    const std::string u = NormalisedUrl(url);
    return u == "http://127.0.0.1:3030/" || u == "http://localhost:3030/";
}

}  // namespace hb
