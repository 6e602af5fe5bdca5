#pragma once
// Where the game server is and how long the game waits for it, plus what went wrong
// with the last request that failed (the loader panel words its error after it).
//
// One set of settings for the process, set before the first scene loads. The address is
// the one given (--server-url, or the "serverUrl" setting); the game program, given none,
// plays on its own local server instead (ownLocalServer), whose address GameServerConnection
// finds when it is made. Every RequestsController takes the address in use from there.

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

    /// The address given; not used with ownLocalServer.
    std::string serverUrl = kDefaultServerUrl;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds readTimeout{10000};
    /// A request not answered in full this long after it was made fails (a server that
    /// trickles its reply never lets a single read time out).
    std::chrono::milliseconds requestTimeout{10000};
    /// Survival plays on the game's own local server of the data folder (OwnLocalServer):
    /// found running for that folder, or started. The game program turns this on when it
    /// was given no address and may start programs; tests and tools give an address.
    bool ownLocalServer = false;
    /// Story-only runs (the level bot, balance runs): the survival start-up requests are
    /// not sent, so thousands of bot games never knock on a server.
    bool offline = false;
    /// Where that server keeps its SQLite file and its record; empty: `server` in the
    /// player's data folder.
    std::filesystem::path localServerDataFolder;

    /// The process's settings.
    static GameServerSettings& Current();

    /// The last failure (kind None after a success).
    static ServerFailure& LastFailure();

    /// `url` with a trailing "/" added when it has none.
    static std::string NormalisedUrl(std::string url);
};

}  // namespace hb
