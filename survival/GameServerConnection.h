#pragma once
// GameServerConnection: the game's one HTTP client for the game server, on an object
// that lives as long as the World (it survives scene loads). Every RequestsController
// sends through it, to the address it chose. Its creation applies the settings'
// time-outs and chooses the server: the address given, or, with the settings'
// ownLocalServer, the data folder's own local server (OwnLocalServer: found running for
// that folder, or started); the log says which is in use. Its end shuts the client down
// (no completion after that) and stops a server it started.

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class HttpClient;
class OwnLocalServer;
class World;

class GameServerConnection : public Component {
public:
    GameServerConnection();
    ~GameServerConnection() override;

    void Awake() override;
    void OnDestroy() override;

    /// The connection of `world`, created on first use.
    static GameServerConnection& For(World& world);

    HttpClient& Client() { return *client_; }
    /// The address of the server in use, ending in "/"; empty when the game's own local
    /// server was wanted and none could be had (every request then fails as unanswered).
    const std::string& ServerUrl() const { return serverUrl_; }

private:
    void ChooseServer();

    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<OwnLocalServer> server_;
    std::string serverUrl_;
};

}  // namespace hb
