#include "server/WebSite.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "engine/base/Files.h"
#include "server/AsciiText.h"

namespace hb {

namespace {

namespace fs = std::filesystem;

struct TypeOfExtension {
    std::string_view extension;
    std::string_view type;
};

constexpr std::array kTypes = {
    TypeOfExtension{".html", "text/html; charset=utf-8"},
    TypeOfExtension{".js", "text/javascript; charset=utf-8"},
    TypeOfExtension{".wasm", "application/wasm"},
    TypeOfExtension{".data", "application/octet-stream"},
    TypeOfExtension{".css", "text/css; charset=utf-8"},
    TypeOfExtension{".svg", "image/svg+xml"},
    TypeOfExtension{".png", "image/png"},
    TypeOfExtension{".ico", "image/x-icon"},
    TypeOfExtension{".json", "application/json"},
    TypeOfExtension{".webmanifest", "application/manifest+json"},
    TypeOfExtension{".txt", "text/plain; charset=utf-8"},
};

std::string_view TypeOf(const fs::path& file) {
    const std::string extension = file.extension().string();
    for (const TypeOfExtension& t : kTypes) {
        if (t.extension == extension) return t.type;
    }
    return "application/octet-stream";
}

/// FNV-1a, 64 bits: a validator, not a defence; a changed file changes it.
std::string QuotedDigest(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

/// Takes the next comma-separated item off the front of `list`, trimmed.
std::string_view NextItem(std::string_view& list) {
    const size_t comma = list.find(',');
    const std::string_view item = Trim(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    return item;
}

}  // namespace

std::optional<WebSite> WebSite::Load(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(dir / "index.html", ec)) {
        error = "no index.html in " + dir.string();
        return std::nullopt;
    }
    WebSite site;
    std::map<std::string, std::string, std::less<>> compressed;  // "/path" of the plain file -> its .gz
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        if (site.files_.size() + compressed.size() >= kMaxFiles) {
            error = dir.string() + " holds more than " + std::to_string(kMaxFiles) + " files";
            return std::nullopt;
        }
        std::optional<std::string> read = Files::ReadText(entry.path());
        if (!read) {
            error = "cannot read " + entry.path().string();
            return std::nullopt;
        }
        std::string bytes = std::move(*read);
        site.bytes_ += bytes.size();
        if (site.bytes_ > kMaxBytes) {
            error = dir.string() + " holds more than " + std::to_string(kMaxBytes >> 20) + " MB";
            return std::nullopt;
        }
        std::string path = "/" + fs::relative(entry.path(), dir, ec).generic_string();
        if (path.ends_with(".gz")) {
            compressed.emplace(path.substr(0, path.size() - 3), std::move(bytes));
            continue;
        }
        SiteFile file{.contentType = TypeOf(entry.path()), .body = std::move(bytes)};
        file.etag = QuotedDigest(file.body);
        site.files_.emplace(std::move(path), std::move(file));
    }
    if (ec) {
        error = "cannot read " + dir.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (auto& [plain, gzip] : compressed) {
        auto found = site.files_.find(plain);
        if (found != site.files_.end()) {
            found->second.gzipBody = std::move(gzip);
        } else {  // a .gz of its own (nothing plain beside it) is served as it is
            SiteFile file{.contentType = "application/gzip", .body = std::move(gzip)};
            file.etag = QuotedDigest(file.body);
            site.files_.emplace(plain + ".gz", std::move(file));
        }
    }
    return site;
}

const SiteFile* WebSite::Find(std::string_view path) const {
    if (path == "/") path = "/index.html";
    auto found = files_.find(path);
    return found == files_.end() ? nullptr : &found->second;
}

bool WebSite::MatchesTag(std::string_view header, std::string_view etag) {
    while (!header.empty()) {
        std::string_view tag = NextItem(header);
        if (tag.starts_with("W/")) tag.remove_prefix(2);
        if (tag == "*" || tag == etag) return true;
    }
    return false;
}

bool WebSite::AcceptsGzip(std::string_view header) {
    while (!header.empty()) {
        const std::string_view item = NextItem(header);
        const size_t semicolon = item.find(';');
        const std::string_view coding = Trim(item.substr(0, semicolon));
        if (!ascii::EqualsNoCase(coding, "gzip") && coding != "*") continue;
        if (semicolon == std::string_view::npos) return true;
        std::string_view parameter = Trim(item.substr(semicolon + 1));
        if (!parameter.starts_with("q=") && !parameter.starts_with("Q=")) return true;
        std::string_view q = Trim(parameter.substr(2));
        // q=0, q=0.0, q=0.000: refused; anything else is some preference.
        bool zero = !q.empty() && q.front() == '0';
        for (size_t i = 1; zero && i < q.size(); ++i) zero = q[i] == '.' || q[i] == '0';
        if (!zero) return true;
    }
    return false;
}

}  // namespace hb
