/*
 * Gives a data folder one local server with a lasting identity, and finds or starts it. The
 * constructor loads identity and port from the folder's record, or makes a new identity and writes
 * it. Open first asks the recorded port; if the folder's own server does not answer there, it
 * starts one and accepts it only after it has repeated the identity. The port that worked is
 * recorded, so the next game on this folder can share the server.
 */
#include "survival/OwnLocalServer.h"

#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

constexpr size_t kIdentityLength = 32;

// Lower-case hex digits only, exactly 32 of them; an upper-case "A" fails.
bool IsIdentity(const std::string& text) {
    if (text.size() != kIdentityLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string RandomHex(size_t length) {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    while (out.size() < length) {
        // Each device value yields up to eight digits, lowest four bits first: 0x2f gives "f", "2"
        // and six zeros. An identity of 32 digits takes four values, a secret of 64 takes eight.
        unsigned value = device();
        for (int i = 0; i < 8 && out.size() < length; ++i, value >>= 4) out.push_back(kHex[value & 15u]);
    }
    return out;
}

std::string NewIdentity() {
    return RandomHex(kIdentityLength);
}

constexpr size_t kDailySecretLength = 64;

std::string AddressOf(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

}  // namespace

OwnLocalServer::OwnLocalServer(fs::path folder) : folder_(std::move(folder)) {
    const fs::path record = folder_ / kRecordFile;
    if (Files::Exists(record)) {
        JsonParse read = ReadJsonFile(record);
        if (read && read.value->is_object()) {
            const Json& json = *read.value;
            if (auto it = json.find("identity");
                it != json.end() && it->is_string() && IsIdentity(it->get<std::string>()))
                identity_ = it->get<std::string>();
            if (auto it = json.find("port"); it != json.end() && it->is_number_integer()) {
                const auto port = it->get<long long>();
                // Identity and port are judged separately, so a usable port outlives a damaged
                // identity and is written back with the new one.
                if (port > 0 && port < 65536) recordedPort_ = static_cast<int>(port);
            }
        }
        if (identity_.empty())
            Log::Error("The local game server's record " + record.string() + " is damaged; it is made anew");
    }
    if (identity_.empty()) {
        identity_ = NewIdentity();
        WriteRecord(recordedPort_);
    }
}

void OwnLocalServer::WriteRecord(int port) const {
    const Json record = {{"identity", identity_}, {"port", port}};
    // A failed write is only logged: this run goes on with the identity in memory, but the next
    // one cannot read it back.
    if (auto error = Files::WriteTextAtomic(folder_ / kRecordFile, DumpJson(record)))
        Log::Error("Could not write the local game server's record: " + *error);
}

// Keeps a file that holds at least 64 characters and begins with 32 hex digits; otherwise a new
// secret replaces it. If that cannot be written, the empty path makes Start leave the option out.
fs::path OwnLocalServer::DailySecret() const {
    fs::path file = folder_ / kDailySecretFile;
    if (std::optional<std::string> text = Files::ReadText(file);
        text && text->size() >= kDailySecretLength && IsIdentity(text->substr(0, kIdentityLength)))
        return file;
    if (auto error = Files::WriteTextAtomic(file, RandomHex(kDailySecretLength) + "\n")) {
        Log::Error("Could not keep the local game server's daily secret: " + *error);
        return {};
    }
    std::error_code ec;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, ec);
    return file;
}

std::string OwnLocalServer::Open(const fs::path& program, const fs::path& contentFolder) {
    int port = 0;  // a free one, unless the recorded port is to be had
    if (recordedPort_ > 0) {
        const LocalGameServer::HealthAnswer answer = LocalGameServer::AskHealth(recordedPort_);
        // The port alone proves nothing, since another program may have taken it since; the
        // identity ties the server to this folder. A match returns without starting a process.
        if (answer.isGameServer && answer.identity == identity_) {
            Log::Info("Game server in use: " + AddressOf(recordedPort_) +
                      ", this data folder's own local server, already running (another game on " +
                      folder_.string() + " started it)");
            return AddressOf(recordedPort_);
        }
        if (answer.listens) {
            Log::Info("Port " + std::to_string(recordedPort_) +
                      ", where this data folder's local server listened "
                      "last, answers as another " +
                      (answer.isGameServer ? "game server" : "program") +
                      ", which is not used; the local server starts on a free port");
        } else {
            // Nothing accepted a connection, so the old port is tried again; in the other cases
            // port stays 0.
            port = recordedPort_;
        }
    }
    const fs::path secret = DailySecret();
    bool started = process_.Start(program, port, folder_, contentFolder, identity_, secret);
    // The port can still be refused, for example if it was taken after the question. A first try
    // with port 0 is not repeated, as the second would ask for the same.
    if (!started && port != 0) {
        Log::Info("The local game server could not have port " + std::to_string(port) +
                  "; trying a free port");
        started = process_.Start(program, 0, folder_, contentFolder, identity_, secret);
    }
    if (!started) {
        Log::Error("No game server in use: this data folder's local server could not be started");
        return {};
    }
    // A server that took the port beside another would share its connections: ask it.
    const LocalGameServer::HealthAnswer answer = LocalGameServer::AskHealth(process_.Port());
    if (answer.identity != identity_) {
        Log::Error("No game server in use: port " + std::to_string(process_.Port()) +
                   " does not answer with this data folder's identity after the local server started there");
        // The process just started is ended too, since no caller will get its address.
        process_.Stop();
        return {};
    }
    // With 4000 recorded and the server now on 4100, the record changes to 4100; an unchanged port
    // needs no write.
    if (process_.Port() != recordedPort_) {
        recordedPort_ = process_.Port();
        WriteRecord(recordedPort_);
    }
    Log::Info("Game server in use: " + AddressOf(recordedPort_) + ", this data folder's own local server (" +
              folder_.string() + "), started by this game");
    return AddressOf(recordedPort_);
}

void OwnLocalServer::Close() {
    // Does nothing when Open found a server already running: process_ then holds no child, and
    // that server stays up for the game that started it.
    process_.Stop();
}

}  // namespace hb
