#pragma once
// The game for web browsers, served from the folder a web build wrote (index.html,
// hexbreach.js/.wasm/.data and what they load). The folder is read once, when the server
// starts, and kept in memory: a request names a file of that snapshot or nothing, so no
// request path ever reaches the file system, and the files stay what they were when the
// server started even if a new build overwrites them meanwhile.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

struct SiteFile {
    std::string_view contentType{};
    std::string body{};
    std::string gzipBody{};  ///< the build's precompressed copy (FILE.gz beside FILE), or empty
    std::string etag{};      ///< a quoted digest of `body`, which the gzip copy shares
};

class WebSite {
public:
    /// Bounds what one folder may hold, so that a mistaken --web (a home folder, /) fails at
    /// start instead of filling memory.
    static constexpr std::size_t kMaxFiles = 512;
    static constexpr std::size_t kMaxBytes = 256u << 20;

    /// Reads `dir`; it must hold index.html. Nullopt, with the reason in `error`, when it
    /// cannot be read or is over the bounds above. Regular files only: links are skipped.
    static std::optional<WebSite> Load(const std::filesystem::path& dir, std::string& error);

    /// The file at `path` ("/" is "/index.html"), or null.
    const SiteFile* Find(std::string_view path) const;

    /// Whether an If-None-Match value names `etag` (a list of tags, weak or strong, or "*").
    static bool MatchesTag(std::string_view ifNoneMatch, std::string_view etag);
    /// Whether an Accept-Encoding value takes gzip (a "gzip" or "*" token whose q is not 0).
    static bool AcceptsGzip(std::string_view acceptEncoding);

private:
    std::map<std::string, SiteFile, std::less<>> files_;  ///< keyed by "/relative/path"
    std::size_t bytes_ = 0;
};

}  // namespace hb
