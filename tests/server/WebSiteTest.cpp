// The game's web build served by hexbreach-server --web: what a browser gets for each file
// (type, the compressed copy, revalidation), and that a request reaches only the files the
// folder held at start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServerTestSupport.h"
#include "server/WebSite.h"

namespace hb::test {
namespace {

namespace fs = std::filesystem;

/// A small build folder: the page, a "wasm" with its .gz, a file in a subfolder, a link
/// out of the folder, and a secret beside the folder that no request may reach.
class BuildFolder {
public:
    BuildFolder() : root_(fs::temp_directory_path() / ("hb-site-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "site" / "licenses");
        Write("site/index.html", "<!doctype html><title>Hexbreach</title>");
        Write("site/hexbreach.wasm", std::string(4000, 'w'));
        Write("site/hexbreach.wasm.gz", "GZ-OF-WASM");
        Write("site/licenses/font.txt", "licence");
        Write("secret.txt", "not for players");
        fs::create_symlink(root_ / "secret.txt", root_ / "site" / "linked.txt");
    }
    ~BuildFolder() { fs::remove_all(root_); }
    fs::path Site() const { return root_ / "site"; }
    void Write(const std::string& relative, const std::string& bytes) const {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }

private:
    fs::path root_;
};

/// The header `name`'s value in a raw reply, or "" (names compared as sent by the server).
std::string Header(const std::string& reply, const std::string& name) {
    size_t at = reply.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    at += name.size() + 4;
    return reply.substr(at, reply.find("\r\n", at) - at);
}

std::string Ask(int port, const std::string& path, const std::string& extraHeaders = {}) {
    RawConnection c(port);
    c.Send("GET " + path + " HTTP/1.1\r\nHost: x\r\n" + extraHeaders + "\r\n");
    return c.ReadReply();
}

TEST(WebSite, ServesTheBuildAtTheRootAndTheLeaderboardBesideIt) {
    BuildFolder build;
    TestDatabase db(Backend::Sqlite);
    ServerConfig config;
    config.db = db.Url();
    config.extraArgs = {"--web", build.Site().string()};
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();

    std::string page = Ask(server.Port(), "/");
    EXPECT_TRUE(page.starts_with("HTTP/1.1 200")) << page;
    EXPECT_EQ(Header(page, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page.find("<title>Hexbreach</title>"), std::string::npos);
    EXPECT_NE(Header(page, "Content-Security-Policy").find("'wasm-unsafe-eval'"), std::string::npos);

    // The compressed copy goes only to a browser that takes it; the plain file otherwise.
    std::string plain = Ask(server.Port(), "/hexbreach.wasm");
    EXPECT_EQ(Header(plain, "Content-Type"), "application/wasm");
    EXPECT_EQ(Header(plain, "Content-Length"), "4000");
    EXPECT_EQ(Header(plain, "Content-Encoding"), "");
    EXPECT_EQ(Header(plain, "Vary"), "Accept-Encoding");
    std::string packed = Ask(server.Port(), "/hexbreach.wasm", "Accept-Encoding: br, gzip;q=0.8\r\n");
    EXPECT_EQ(Header(packed, "Content-Encoding"), "gzip");
    EXPECT_TRUE(packed.ends_with("\r\n\r\nGZ-OF-WASM")) << packed;
    std::string refused = Ask(server.Port(), "/hexbreach.wasm", "Accept-Encoding: gzip;q=0\r\n");
    EXPECT_EQ(Header(refused, "Content-Encoding"), "");

    // A returning browser revalidates: the same tag is a 304 with no body.
    const std::string tag = Header(plain, "ETag");
    ASSERT_FALSE(tag.empty());
    std::string again = Ask(server.Port(), "/hexbreach.wasm", "If-None-Match: W/\"old\", " + tag + "\r\n");
    EXPECT_TRUE(again.starts_with("HTTP/1.1 304")) << again;
    EXPECT_TRUE(again.ends_with("\r\n\r\n")) << again;
    EXPECT_EQ(Header(again, "Content-Length"), "");

    EXPECT_TRUE(Ask(server.Port(), "/licenses/font.txt").ends_with("licence"));
    std::string leaderboard = Ask(server.Port(), "/leaderboard");
    EXPECT_TRUE(leaderboard.starts_with("HTTP/1.1 200"));
    EXPECT_NE(leaderboard.find("leaderboard.js"), std::string::npos);
    EXPECT_TRUE(Ask(server.Port(), "/leaderboard.js").starts_with("HTTP/1.1 200"));

    // Only the files of the snapshot: no link out, no parent folder, nothing written later.
    build.Write("site/later.txt", "written after the start");
    for (const char* path :
         {"/linked.txt", "/../secret.txt", "/%2e%2e/secret.txt", "/later.txt", "/licenses"})
        EXPECT_TRUE(Ask(server.Port(), path).starts_with("HTTP/1.1 404")) << path;
}

TEST(WebSite, WithoutABuildTheRootIsTheLeaderboard) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config;
    config.db = db.Url();
    config.extraArgs = {"--no-web"};
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    EXPECT_NE(Ask(server.Port(), "/").find("leaderboard.js"), std::string::npos);
    EXPECT_TRUE(Ask(server.Port(), "/hexbreach.wasm").starts_with("HTTP/1.1 404"));
}

TEST(WebSite, AFolderThatIsNoBuildStopsTheStart) {
    BuildFolder build;
    fs::remove(build.Site() / "index.html");
    std::string error;
    EXPECT_FALSE(WebSite::Load(build.Site(), error));
    EXPECT_NE(error.find("index.html"), std::string::npos);
    EXPECT_FALSE(WebSite::Load("/nonexistent/hexbreach-web", error));
}

TEST(WebSite, AcceptEncodingAndEntityTags) {
    struct Case {
        const char* header;
        bool gzip;
    };
    for (const Case& c : {Case{"gzip", true}, Case{"GZIP", true}, Case{"br, gzip;q=0.5", true},
                          Case{"*", true}, Case{"gzip;q=0", false}, Case{"gzip; q=0.000", false},
                          Case{"br, deflate", false}, Case{"", false}, Case{"xgzip", false}})
        EXPECT_EQ(WebSite::AcceptsGzip(c.header), c.gzip) << c.header;
    EXPECT_TRUE(WebSite::MatchesTag("\"a\", \"b\"", "\"b\""));
    EXPECT_TRUE(WebSite::MatchesTag("W/\"b\"", "\"b\""));
    EXPECT_TRUE(WebSite::MatchesTag("*", "\"b\""));
    EXPECT_FALSE(WebSite::MatchesTag("\"bb\"", "\"b\""));
    EXPECT_FALSE(WebSite::MatchesTag("", "\"b\""));
}

}  // namespace
}  // namespace hb::test
