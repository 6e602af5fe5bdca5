#pragma once
// Where the game server is and how long the game waits for it, plus what went wrong
// with the last request that failed (the loader panel words its error after it).
//
// One set of settings for the process: every RequestsController takes the address when
// it is created. The address is the local development server by default; the command
// line (--server-url) replaces it before the first scene loads.

#include <chrono>
#include <filesystem>
#include <string>

namespace hb {

/// Why the last failed request failed.
enum class ServerFailureKind {
    None,
    Transport,     ///< no answer: refused, cut off, timed out
    Unauthorized,  ///< the server did not accept the player's token
    Refused,       ///< the server answered with a status word other than "success"
    BadReply,      ///< the answer was not JSON, or lacked what the game reads
};

struct ServerFailure {
    ServerFailureKind kind = ServerFailureKind::None;
    std::string statusWord;  ///< the server's word ("nickname_taken", ...) when it sent one
};

struct GameServerSettings {
    static constexpr const char* kDefaultServerUrl = "http://127.0.0.1:3030/";

    std::string serverUrl = kDefaultServerUrl;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds readTimeout{10000};
    /// A request not answered in full this long after it was made fails (a server that
    /// trickles its reply never lets a single read time out).
    std::chrono::milliseconds requestTimeout{10000};
    /// When the address is the local default and nothing answers there, the game starts
    /// hexbreach-server itself (the game program turns this on; tests and tools do not).
    bool startLocalServerWhenSilent = false;
    /// Story-only runs (the level bot, balance runs): the survival start-up requests are
    /// not sent, so thousands of bot games never knock on a server.
    bool offline = false;
    /// Where that server keeps its SQLite file; empty: the player's data folder.
    std::filesystem::path localServerDataFolder;

    /// The process's settings.
    static GameServerSettings& Current();

    /// The last failure (kind None after a success).
    static ServerFailure& LastFailure();

    /// `url` with a trailing "/" added when it has none.
    static std::string NormalisedUrl(std::string url);
    /// Whether `url` names the local default server (http, 127.0.0.1 or localhost, port 3030).
    static bool IsLocalDefault(const std::string& url);
};

}  // namespace hb
