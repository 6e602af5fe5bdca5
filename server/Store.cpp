#include "server/Store.h"

#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace hb {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::unique_ptr<Store> OpenStore(std::string_view url, const StoreOptions& options, std::string& error) {
    if (StartsWith(url, "sqlite:")) {
        std::string path(url.substr(7));
        // Accept the URL spellings sqlite:///abs/path and sqlite://rel as well as sqlite:path.
        if (StartsWith(path, "//")) path = path.substr(2);
        return SqliteStore::Open(path, error);
    }
    if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://"))
        return PostgresStore::Open(std::string(url), options.maxConnections, error);
    error = "unknown database URL (use sqlite:PATH or postgresql://...)";
    return nullptr;
}

std::string RedactDatabaseUrl(std::string_view url) {
    // scheme://user:password@host/... -> scheme://user:***@host/...
    auto scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    auto authorityStart = scheme + 3;
    auto authorityEnd = url.find_first_of("/?", authorityStart);
    if (authorityEnd == std::string_view::npos) authorityEnd = url.size();
    auto at = url.rfind('@', authorityEnd);
    std::string out(url);
    if (at != std::string_view::npos && at > authorityStart) {
        auto colon = url.find(':', authorityStart);
        if (colon != std::string_view::npos && colon < at)
            out = std::string(url.substr(0, colon + 1)) + "***" + std::string(url.substr(at));
    }
    // A password may also travel as a query parameter.
    auto p = out.find("password=");
    if (p != std::string::npos && (p == 0 || out[p - 1] == '?' || out[p - 1] == '&')) {
        auto end = out.find('&', p);
        out = out.substr(0, p + 9) + "***" + (end == std::string::npos ? std::string() : out.substr(end));
    }
    return out;
}

}  // namespace hb
