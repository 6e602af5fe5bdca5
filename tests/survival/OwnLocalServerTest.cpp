// The game's own local server of a data folder, against real hexbreach-server processes
// on loopback: it is told by the identity of its folder, a server that answers on the
// recorded port without that identity is never used, and the log says which is in use.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "survival/GameServerConnection.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"
#include "survival/OwnLocalServer.h"
#include "survival/RequestsController.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

class OwnLocalServerTest : public ::testing::Test {
protected:
    fs::path root;
    fs::path program = fs::path(HB_BINARY_DIR) / "server" / "hexbreach-server";
    fs::path content = fs::path(HB_SOURCE_DIR) / "content";

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-own-server-XXXXXX").string();
        root = mkdtemp(pattern.data());
        ASSERT_TRUE(fs::exists(program)) << program;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    Json Record(const fs::path& folder) const {
        auto json = ParseJson(Files::ReadText(folder / OwnLocalServer::kRecordFile).value_or(""));
        return json ? *json : Json();
    }
    static int PortOf(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

    /// The body of GET `path` on 127.0.0.1:`port` (the server closes after a Connection: close).
    static std::string Get(int port, const std::string& path) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::string reply;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request =
                "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
                char buffer[4096];
                for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
                    reply.append(buffer, static_cast<size_t>(n));
            }
        }
        close(fd);
        const size_t body = reply.find("\r\n\r\n");
        return body == std::string::npos ? std::string() : reply.substr(body + 4);
    }
};

// The folder keeps a daily secret of its own, readable by its owner only, and its server grows
// the network of the day from it: the same network again after a restart.
TEST_F(OwnLocalServerTest, TheFoldersServerHasANetworkOfTheDayFromASecretTheFolderKeeps) {
    const fs::path folder = root / "data" / "server";
    std::string board;
    {
        OwnLocalServer first(folder);
        const std::string url = first.Open(program, content);
        ASSERT_FALSE(url.empty());
        board = Get(PortOf(url), "/daily");
        first.Close();
    }
    auto json = ParseJson(board);
    ASSERT_TRUE(json && json->contains("seed")) << "no network of the day: " << board;
    const fs::path secret = folder / OwnLocalServer::kDailySecretFile;
    const std::string kept = Files::ReadText(secret).value_or("");
    EXPECT_GE(kept.size(), 64u);
    EXPECT_EQ(fs::status(secret).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    OwnLocalServer again(folder);
    const std::string url = again.Open(program, content);
    ASSERT_FALSE(url.empty());
    EXPECT_EQ(Get(PortOf(url), "/daily"), board) << "the same secret, the same network";
    EXPECT_EQ(Files::ReadText(secret).value_or(""), kept);
}

// A first start records the folder's identity and the port; a second game on the same data
// folder finds that server running and uses it without starting another; once it has gone,
// the next start takes the recorded port again, so the address stays the same.
TEST_F(OwnLocalServerTest, TheFolderKeepsItsIdentityAndItsPortAndARunningServerOfItsOwnIsUsed) {
    const fs::path folder = root / "data" / "server";
    OwnLocalServer first(folder);
    const std::string url = first.Open(program, content);
    ASSERT_FALSE(url.empty());
    EXPECT_TRUE(first.StartedIt());
    const Json record = Record(folder);
    EXPECT_EQ(record.value("identity", ""), first.Identity());
    EXPECT_EQ(record.value("port", 0), PortOf(url));
    EXPECT_EQ(LocalGameServer::AskHealth(PortOf(url)).identity, first.Identity());

    {
        LogCapture log;
        OwnLocalServer second(folder);
        EXPECT_EQ(second.Identity(), first.Identity());
        EXPECT_EQ(second.Open(program, content), url);
        EXPECT_FALSE(second.StartedIt());
        EXPECT_TRUE(log.ContainsFragment("Game server in use: " + url));
        second.Close();
        EXPECT_TRUE(LocalGameServer::AskHealth(PortOf(url)).listens) << "the game that started it keeps it";
    }

    first.Close();
    EXPECT_FALSE(LocalGameServer::AskHealth(PortOf(url)).listens);
    OwnLocalServer again(folder);
    EXPECT_EQ(again.Open(program, content), url);
    EXPECT_TRUE(again.StartedIt());
}

// The recorded port answered by another folder's server (another game took it while this
// one was away): that server is not used; this folder's server starts on a free port and
// the record follows it.
TEST_F(OwnLocalServerTest, AServerOnTheRecordedPortWithoutTheFolderIdentityIsNeverUsed) {
    OwnLocalServer other(root / "other" / "server");
    const std::string otherUrl = other.Open(program, content);
    ASSERT_FALSE(otherUrl.empty());

    const fs::path folder = root / "mine" / "server";
    ASSERT_FALSE(
        Files::WriteTextAtomic(folder / OwnLocalServer::kRecordFile,
                               DumpJson({{"identity", std::string(32, 'a')}, {"port", PortOf(otherUrl)}})));
    LogCapture log;
    OwnLocalServer mine(folder);
    EXPECT_EQ(mine.Identity(), std::string(32, 'a'));
    const std::string url = mine.Open(program, content);
    ASSERT_FALSE(url.empty());
    EXPECT_NE(url, otherUrl);
    EXPECT_TRUE(mine.StartedIt());
    EXPECT_EQ(Record(folder).value("port", 0), PortOf(url));
    EXPECT_EQ(LocalGameServer::AskHealth(PortOf(url)).identity, mine.Identity());
    EXPECT_EQ(LocalGameServer::AskHealth(PortOf(otherUrl)).identity, other.Identity());
    EXPECT_TRUE(log.ContainsFragment("answers as another game server"));
    EXPECT_TRUE(log.ContainsFragment("Game server in use: " + url));
}

// Something that is no game server at all on the recorded port, and a damaged record.
TEST_F(OwnLocalServerTest, AnyOtherProgramOnTheRecordedPortOrADamagedRecordStillGivesTheFolderItsOwnServer) {
    OwnLocalServer other(root / "other" / "server");
    const int taken = PortOf(other.Open(program, content));
    ASSERT_GT(taken, 0);
    struct Case {
        const char* name;
        std::string record;
    };
    for (const Case& c :
         {Case{"a port held by another", DumpJson({{"identity", std::string(32, 'b')}, {"port", taken}})},
          Case{"not JSON", "{\"identity\": "},
          Case{"a bad identity", DumpJson({{"identity", "x y"}, {"port", 99999}})}}) {
        const fs::path folder = root / c.name / "server";
        ASSERT_FALSE(Files::WriteTextAtomic(folder / OwnLocalServer::kRecordFile, c.record));
        OwnLocalServer mine(folder);
        const std::string url = mine.Open(program, content);
        ASSERT_FALSE(url.empty()) << c.name;
        EXPECT_NE(PortOf(url), taken) << c.name;
        EXPECT_EQ(LocalGameServer::AskHealth(PortOf(url)).identity, mine.Identity()) << c.name;
        EXPECT_EQ(Record(folder).value("identity", ""), mine.Identity()) << c.name;
    }
}

// The game wants its own server, another answers on the recorded port, and its own cannot
// start (its database cannot be opened): the game uses no server at all, so every request
// fails as unanswered (the loader panel's "no connection"), and the log says why.
TEST_F(OwnLocalServerTest, WhenTheFolderCannotHaveItsOwnServerTheGameUsesNoneRatherThanTheOneThatAnswers) {
    OwnLocalServer other(root / "other" / "server");
    const std::string otherUrl = other.Open(program, content);
    ASSERT_FALSE(otherUrl.empty());
    const fs::path folder = root / "mine" / "server";
    ASSERT_FALSE(
        Files::WriteTextAtomic(folder / OwnLocalServer::kRecordFile,
                               DumpJson({{"identity", std::string(32, 'c')}, {"port", PortOf(otherUrl)}})));
    fs::create_directories(folder / "hexbreach-server.db");  // where the database file would be

    GameServerSettings& settings = GameServerSettings::Current();
    settings = GameServerSettings{};
    settings.ownLocalServer = true;
    settings.localServerDataFolder = folder;
    settings.requestTimeout = std::chrono::milliseconds(2000);
    GameServerSettings::LastFailure() = {};
    LogCapture log;
    {
        World world;
        EXPECT_EQ(GameServerConnection::For(world).ServerUrl(), "");
        auto& requests = world.CreateObject("Requests").AddComponent<RequestsController>();
        requests.GetTopTenUsers();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (requests.PendingRequests() > 0 && std::chrono::steady_clock::now() < until) {
            world.Frame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(GameServerSettings::LastFailure().kind, ServerFailureKind::Transport);
    }
    settings = GameServerSettings{};
    EXPECT_TRUE(log.ContainsFragment("No game server in use"));
    EXPECT_FALSE(log.ContainsFragment("Game server in use: " + otherUrl));
}

}  // namespace
}  // namespace hb
