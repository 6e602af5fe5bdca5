#include "ServerTestSupport.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pqxx/pqxx>
#include <sstream>
#include <thread>

#include <sqlite3.h>

extern char** environ;

namespace hb::test {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MakeTempFolder(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

std::atomic<int> gDatabaseCounter{0};

}  // namespace

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::string FixtureContentDir() {
    return std::string(HB_SOURCE_DIR) + "/tests/server/fixtures";
}

// ---- databases ----------------------------------------------------------------------------

TestDatabase::TestDatabase(Backend backend) : backend_(backend) {
    if (backend == Backend::Sqlite) {
        folder_ = MakeTempFolder("hb-server-test");
        if (folder_.empty()) {
            error_ = "cannot make a temporary folder";
            return;
        }
        url_ = "sqlite:" + folder_ + "/game.db";
        return;
    }
    const char* urlFile = std::getenv("HB_PG_URL_FILE");
    if (!urlFile || !*urlFile) {
        error_ =
            "HB_PG_URL_FILE is not set: run the tests through ctest, which starts the PostgreSQL cluster";
        return;
    }
    std::string base = ReadFile(urlFile);
    while (!base.empty() && (base.back() == '\n' || base.back() == ' ')) base.pop_back();
    if (base.empty()) {
        error_ =
            std::string("no PostgreSQL URL in ") + urlFile + " (did scripts/pg-test-cluster start fail?)";
        return;
    }
    adminUrl_ = base;
    name_ = "hb_t_" + std::to_string(getpid()) + "_" + std::to_string(gDatabaseCounter++);
    try {
        pqxx::connection admin(adminUrl_);
        pqxx::nontransaction tx(admin);
        tx.exec("DROP DATABASE IF EXISTS " + name_);
        tx.exec("CREATE DATABASE " + name_);
    } catch (const std::exception& e) {
        error_ = std::string("cannot create a PostgreSQL test database: ") + e.what();
        return;
    }
    auto slash = base.rfind('/');
    url_ = base.substr(0, slash + 1) + name_;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Sqlite) {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
        return;
    }
    if (name_.empty() || adminUrl_.empty()) return;
    try {
        pqxx::connection admin(adminUrl_);
        pqxx::nontransaction tx(admin);
        tx.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // the cluster goes away at the end of the run anyway
    }
}

std::string TestDatabase::Query(const std::string& sql) const {
    if (backend_ == Backend::Postgres) {
        pqxx::connection c(url_);
        pqxx::nontransaction tx(c);
        auto r = tx.exec(sql);
        if (r.empty() || r[0][0].is_null()) return {};
        return r[0][0].as<std::string>();
    }
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(url_.substr(7).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (text) out = text;
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

bool TestDatabase::Exec(const std::string& sql) const {
    if (backend_ == Backend::Postgres) {
        pqxx::connection c(url_);
        pqxx::nontransaction tx(c);
        tx.exec(sql);
        return true;
    }
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(url_.substr(7).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
}

// ---- server processes ---------------------------------------------------------------------

ServerProcess::ServerProcess(ServerConfig config) : config_(std::move(config)) {
    folder_ = MakeTempFolder("hb-server-proc");
    std::string portFile = folder_ + "/port";
    std::string logFile = folder_ + "/server.log";
    std::vector<std::string> args = {HB_SERVER_BINARY,
                                     "--port",
                                     "0",
                                     "--port-file",
                                     portFile,
                                     "--db",
                                     config_.db,
                                     "--content",
                                     config_.contentDir.empty() ? FixtureContentDir() : config_.contentDir,
                                     "--threads",
                                     std::to_string(config_.threads),
                                     "--rate-limit",
                                     std::to_string(config_.rateLimit),
                                     "--db-connections",
                                     "8"};
    if (config_.unverifiedReports) args.push_back("--accept-unverified-reports");
    args.insert(args.end(), config_.extraArgs.begin(), config_.extraArgs.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    int rc = posix_spawn(&pid_, HB_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        return;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = ReadFile(portFile);
        if (!text.empty()) {
            port_ = std::atoi(text.c_str());
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {  // it gave up: the log says why
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() {
    Stop();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::string ServerProcess::Log() const {
    return ReadFile(folder_ + "/server.log");
}

int ServerProcess::Stop() {
    if (pid_ <= 0) return exitStatus_;
    kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (true) {
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            pid_ = -1;
            port_ = 0;
            return exitStatus_ = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    port_ = 0;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitStatus_;
}

// ---- the client ---------------------------------------------------------------------------

std::string HttpReply::Status() const {
    if (json.is_object() && json.contains("status") && json["status"].is_string())
        return json["status"].get<std::string>();
    return {};
}

namespace {

HttpReply ToReply(const httplib::Result& result) {
    HttpReply r;
    if (!result) return r;
    r.code = result->status;
    r.body = result->body;
    if (auto parsed = ParseJson(r.body)) r.json = *parsed;
    return r;
}

httplib::Client MakeClient(int port) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(10, 0);
    c.set_read_timeout(30, 0);
    c.set_tcp_nodelay(true);
    return c;
}

}  // namespace

GameClient::GameClient(int port) : port_(port) {}

HttpReply GameClient::Get(const std::string& path) const {
    auto c = MakeClient(port_);
    return ToReply(c.Get(path));
}

HttpReply GameClient::Post(const std::string& path, const std::string& body, const std::string& token) const {
    return PostAuthorized(path, body, token.empty() ? std::string() : "Bearer " + token);
}

HttpReply GameClient::PostAuthorized(const std::string& path, const std::string& body,
                                     const std::string& authorization) const {
    auto c = MakeClient(port_);
    httplib::Headers headers;
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    return ToReply(c.Post(path, headers, body, "application/x-www-form-urlencoded"));
}

Player GameClient::Register(const std::string& nickname) const {
    auto r = Post("/sendHackerNickname", Form({{"nickname", nickname}}));
    Player p;
    if (r.Status() != "success") return p;
    p.id = r.json["playerData"]["id"].get<int>();
    p.token = r.json["playerData"]["token"].get<std::string>();
    p.nickname = r.json["playerData"]["nickname"].get<std::string>();
    return p;
}

Json GameClient::PlayerData(int id) const {
    auto r = Get("/getUser/" + std::to_string(id));
    if (r.Status() != "success") return nullptr;
    return r.json["playerData"];
}

int GameClient::Vault(int id) const {
    Json p = PlayerData(id);
    return p.is_object() ? p["currencyAmount"].get<int>() : -1;
}

void GameClient::Fund(const Player& p, int amount) const {
    for (int i = 0; i < 1000 && Vault(p.id) < amount; ++i) Corporate(p, 5, 600, 0);
}

HttpReply GameClient::Purchase(const Player& p, int abilityId, int level) const {
    return Post("/purchaseAbility",
                Form({{"userId", std::to_string(p.id)},
                      {"abilityId", std::to_string(abilityId)},
                      {"abilityLevel", std::to_string(level)}}),
                p.token);
}

HttpReply GameClient::Raid(const Player& attacker, int defenderId, bool won, int stolen) const {
    return Post("/hideoutHacked",
                Form({{"attackerId", std::to_string(attacker.id)},
                      {"defenderId", std::to_string(defenderId)},
                      {"isAttackerWin", won ? "True" : "False"},
                      {"currencyStolen", std::to_string(stolen)}}),
                attacker.token);
}

HttpReply GameClient::Corporate(const Player& p, int difficulty, int stolen, int evidence) const {
    return Post("/npcHacked",
                Form({{"id", std::to_string(p.id)},
                      {"difficulty", std::to_string(difficulty)},
                      {"currencyStolen", std::to_string(stolen)},
                      {"currentEvidenceCount", std::to_string(evidence)}}),
                p.token);
}

namespace {

std::string UrlEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        if (!out.empty()) out += '&';
        out += UrlEncode(k) + "=" + UrlEncode(v);
    }
    return out;
}

int LevelOf(const Json& player, int abilityId) {
    if (!player.is_object() || !player.contains("purchasedAbilities")) return 0;
    for (const auto& a : player["purchasedAbilities"])
        if (a["id"].get<int>() == abilityId) return a["level"].get<int>();
    return 0;
}

// ---- raw connections ----------------------------------------------------------------------

RawConnection::RawConnection(int port, const char* source, int receiveBuffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && receiveBuffer > 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (fd_ >= 0 && source) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &from.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

size_t RawConnection::SendSome(std::string_view bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    return sent;
}

bool RawConnection::Readable(std::chrono::milliseconds timeout) const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

std::string RawConnection::ReadReply(std::chrono::milliseconds timeout) {
    return Read(timeout, true);
}

std::string RawConnection::ReadHead(std::chrono::milliseconds timeout) {
    return Read(timeout, false);
}

std::string RawConnection::Read(std::chrono::milliseconds timeout, bool withBody) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + timeout;
    for (;;) {
        size_t end = pending_.find("\r\n\r\n");
        if (end != std::string::npos) {
            size_t length = 0;
            auto at = pending_.find("Content-Length: ");
            if (withBody && at != std::string::npos && at < end)
                length = std::stoul(pending_.substr(at + 16));
            if (pending_.size() >= end + 4 + length) {
                std::string reply = pending_.substr(0, end + 4 + length);
                pending_.erase(0, end + 4 + length);
                return reply;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Readable(left)) return {};
        char buffer[16384];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Readable(left)) return false;
        char buffer[4096];
        ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) return true;
    }
}

}  // namespace hb::test
