/*
 * Keeps the process-wide settings and last failure as function-local statics, made on first use.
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
    // An empty address becomes "/".
    if (url.empty() || url.back() != '/') url.push_back('/');
    return url;
}

}  // namespace hb
