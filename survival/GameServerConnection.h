#pragma once
// GameServerConnection: the game's one HTTP client for the game server, on an object
// that lives as long as the World (it survives scene loads). Every RequestsController
// sends through it. Its creation applies the settings' time-outs and, for the local
// default address with nobody listening, starts the local server (LocalGameServer);
// its end shuts the client down (no completion after that) and stops that server.

#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class HttpClient;
class LocalGameServer;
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

private:
    void StartLocalServerIfNeeded();

    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<LocalGameServer> server_;
};

}  // namespace hb
