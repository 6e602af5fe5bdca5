#include "survival/GameServerConnection.h"

#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/http/HttpClient.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"

namespace hb {

namespace {
constexpr const char* kObjectName = "GameServerConnection";
constexpr int kLocalDefaultPort = 3030;
}  // namespace

GameServerConnection::GameServerConnection() = default;
GameServerConnection::~GameServerConnection() = default;

void GameServerConnection::Awake() {
    const GameServerSettings& settings = GameServerSettings::Current();
    HttpClientOptions options;
    options.connectionTimeout = settings.connectTimeout;
    options.readTimeout = settings.readTimeout;
    options.writeTimeout = settings.readTimeout;
    options.requestTimeout = settings.requestTimeout;
    client_ = std::make_unique<HttpClient>(GetObject().GetWorld().GetMainThreadQueue(), options);
    GetObject().DontDestroyOnLoad();
    StartLocalServerIfNeeded();
}

void GameServerConnection::StartLocalServerIfNeeded() {
    const GameServerSettings& settings = GameServerSettings::Current();
    if (!settings.startLocalServerWhenSilent || !GameServerSettings::IsLocalDefault(settings.serverUrl))
        return;
    if (LocalGameServer::SomethingListens(kLocalDefaultPort)) return;
    auto program = LocalGameServer::FindServerProgram();
    if (!program) {
        Log::Error("No game server answers at " + settings.serverUrl +
                   " and no hexbreach-server was found to start");
        return;
    }
    const std::filesystem::path data = settings.localServerDataFolder.empty()
                                           ? Files::PersistentDataPath() / "server"
                                           : settings.localServerDataFolder;
    server_ = std::make_unique<LocalGameServer>();
    if (!server_->Start(*program, kLocalDefaultPort, data, Files::ResourcePath())) server_.reset();
}

void GameServerConnection::OnDestroy() {
    if (client_) client_->Shutdown();
    if (server_) server_->Stop();
}

GameServerConnection& GameServerConnection::For(World& world) {
    for (Object* o : world.AllObjects())
        if (o->GetName() == kObjectName)
            if (auto* connection = o->GetComponent<GameServerConnection>()) return *connection;
    return world.CreateObject(kObjectName).AddComponent<GameServerConnection>();
}

}  // namespace hb
