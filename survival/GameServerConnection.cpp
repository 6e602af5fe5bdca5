/*
 * Finds or creates a world's connection object, gives it an HTTP client and settles the address
 * that requests go to. Awake builds the client and then chooses the server, both from the current
 * settings, so these must be in place before the first call of For. For an own local server the
 * address stays empty unless Open returns one. OnDestroy shuts the client down before it closes
 * that server.
 */
#include "survival/GameServerConnection.h"

#include "engine/MainThreadQueue.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/http/HttpClient.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"
#include "survival/OwnLocalServer.h"

namespace hb {

namespace {
constexpr const char* kObjectName = "GameServerConnection";
}  // namespace

GameServerConnection::GameServerConnection() = default;
GameServerConnection::~GameServerConnection() = default;

void GameServerConnection::Awake() {
    const GameServerSettings& settings = GameServerSettings::Current();
    HttpClientOptions options;
    options.connectionTimeout = settings.connectTimeout;
    options.readTimeout = settings.readTimeout;
    // The settings have no write limit of their own, so the read limit serves for both directions.
    options.writeTimeout = settings.readTimeout;
    options.requestTimeout = settings.requestTimeout;
    client_ = std::make_unique<HttpClient>(GetObject().GetWorld().GetMainThreadQueue(), options);
    GetObject().DontDestroyOnLoad();
    ChooseServer();
}

void GameServerConnection::ChooseServer() {
    const GameServerSettings& settings = GameServerSettings::Current();
    if (!settings.ownLocalServer) {
        serverUrl_ = GameServerSettings::NormalisedUrl(settings.serverUrl);
        if (!settings.offline) Log::Info("Game server in use: " + serverUrl_ + " (the address given)");
        return;
    }
    const std::filesystem::path folder = settings.localServerDataFolder.empty()
                                             ? Files::PersistentDataPath() / "server"
                                             : settings.localServerDataFolder;
    // Made before the program is looked for, so the folder's record is read, or made anew, even
    // when no program turns up.
    server_ = std::make_unique<OwnLocalServer>(folder);
    auto program = LocalGameServer::FindServerProgram();
    if (!program) {
        Log::Error("No game server in use: no hexbreach-server was found to start as the local server");
        return;
    }
    // Blocks while the server starts, which can take seconds, and gives an empty address on
    // failure.
    serverUrl_ = server_->Open(*program, Files::ResourcePath());
}

void GameServerConnection::OnDestroy() {
    if (client_) client_->Shutdown();
    if (server_) server_->Close();
}

// Walks the world's objects on each call. An object that has the name but lacks the component is
// passed over.
GameServerConnection& GameServerConnection::For(World& world) {
    for (Object* o : world.AllObjects())
        if (o->GetName() == kObjectName)
            if (auto* connection = o->GetComponent<GameServerConnection>()) return *connection;
    return world.CreateObject(kObjectName).AddComponent<GameServerConnection>();
}

}  // namespace hb
