/*
 * Runs the survival managers against a local HTTP server whose answers a test can swap at any
 * moment. SetUp points the process-wide settings, content and data path at this test and builds a
 * world holding just the event bus and a journal. A test then saves a player if it needs one and
 * calls StartManagers, whose requests reach the handler. The pump functions run frames until a
 * condition holds, and PumpRequests reads the journal to learn that answers were handled. TearDown
 * drops the world first and then resets the shared state, so that the next test starts afresh.
 */
#pragma once
// A survival run against a real loopback server: a fresh data folder, the shipped content
// (the texts the screens say), the bus, the three survival managers (with a small ability
// list and hideout blueprint), an event journal, and a frame pump that waits for the
// server's answers.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalLevelSO.h"
#include "support/ShippedContent.h"
#include "survival/GameServerSettings.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"
#include "tests/survival/LoopbackServer.h"

namespace hb {

// Keeps the names of the events it listens to in the order they were raised, repeats included.
class EventJournal : public Component {
public:
    std::vector<std::string> raised;
    // Each listener holds its own copy of the name, because a view may point at a string built for
    // the call, such as an event name with an id, that is gone once the call ends.
    void Listen(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            EventManager::StartListening(name, Ref<Component>(this),
                                         [this, n = std::string(name)] { raised.push_back(n); });
    }
    // Whole names are compared, so an event with an id is counted under its full name.
    int Count(std::string_view name) const {
        int n = 0;
        for (const std::string& e : raised) n += e == name;
        return n;
    }
};

/// A player record as the server writes it.
inline std::string PlayerJson(int id, const std::string& nickname, int vault, int fame, int evidence,
                              const std::string& abilities = "[]") {
    // The texts go in unescaped: a nickname must not contain a quote or backslash, and abilities
    // must itself be a JSON array. The closing brace stays the last character, which lets a caller
    // insert further fields before it.
    return R"({"id":)" + std::to_string(id) + R"(,"nickname":")" + nickname + R"(","currencyAmount":)" +
           std::to_string(vault) + R"(,"purchasedAbilities":)" + abilities + R"(,"fameAmount":)" +
           std::to_string(fame) + R"(,"evidenceAmount":)" + std::to_string(evidence) + "}";
}

inline std::string Envelope(const std::string& player, const std::string& status = "success",
                            const std::string& users = "[]", const std::string& abilities = "[]") {
    // Player, users and abilities are ready JSON and go in as they are; status is plain text and
    // gets its quotes here.
    return R"({"status":")" + status + R"(","playerData":)" + player + R"(,"allUsers":)" + users +
           R"(,"allAbilities":)" + abilities + R"(,"corporateLevel":{}})";
}

class SurvivalServerTest : public ::testing::Test {
protected:
    using Answer = testing_server::Answer;
    using Request = testing_server::Request;

    // Replaceable at any time, since the server looks it up for each request.
    std::function<Answer(const Request&)> handler = [](const Request&) {
        return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 100, 0, 0)));
    };
    // Declared after handler, so it is built later and destroyed earlier, and the function it
    // calls exists for as long as it does.
    testing_server::LoopbackServer server{[this](const Request& r) { return handler(r); }};
    std::filesystem::path data;
    // Owns the abilities, while the list below holds plain pointers to them. Being allocated one
    // by one, they keep their addresses when this vector grows.
    std::vector<std::unique_ptr<SurvivalAbilitySO>> records;
    SurvivalAbilitiesListSO abilities;
    SurvivalLevelSO hideout;
    SurvivalLevelSO corporate;
    std::unique_ptr<World> worldOwner;
    World* world = nullptr;
    // Owned by the world, as a component on one of its objects, so NewWorld replaces it and its
    // earlier records are lost.
    EventJournal* journal = nullptr;

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer; each test gets a
        // folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-survival-XXXXXX").string();
        data = mkdtemp(pattern.data());
        ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
        Files::SetPersistentDataPath(data);
        // Comes after the path change, so that what is reloaded belongs to this test's folder.
        Preferences::Reload();
        // A reference to the shared settings: the assignment of a default object clears what an
        // earlier test left before the values below go in.
        GameServerSettings& s = GameServerSettings::Current();
        s = GameServerSettings{};
        s.serverUrl = server.Url();
        s.connectTimeout = std::chrono::milliseconds(1000);
        s.readTimeout = std::chrono::milliseconds(400);
        // Even the longest limit, 2 s, is far below the 15 s of PumpUntil, so a request that times
        // out can still be observed within one wait.
        s.requestTimeout = std::chrono::milliseconds(2000);
        GameServerSettings::LastFailure() = {};
        hideout.isHideoutLevel = true;
        hideout.gridWidth = hideout.gridHeight = 5;
        corporate.isCorporateLevel = true;
        corporate.securityNodesCount = 5;  // difficulty 2
        // Each costs 100, the same as the default player's vault, so that player can pay for one
        // of them but not both. 7 is the id whose purchase event the journal records.
        for (int id : {0, 7}) AddAbility(id, 100);
        NewWorld();
    }
    void TearDown() override {
        // The world goes while the settings, content and paths its components may use are still in
        // place.
        worldOwner.reset();
        GameServerSettings::Current() = GameServerSettings{};
        ContentDatabase::Install(nullptr);
        Files::SetResourcePath({});
        Files::SetPersistentDataPath({});
        Preferences::Reload();
        // With an error code remove_all reports a failure there instead of throwing, so a leftover
        // folder doesn't fail the test.
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    SurvivalAbilitySO& AddAbility(int id, int cost) {
        auto a = std::make_unique<SurvivalAbilitySO>();
        a->id = id;
        a->currencyCost = cost;
        a->isAvailableForPurchase = true;
        // The plain pointer is taken before the move on the next line, which leaves the local one
        // null.
        abilities.allAbilities.push_back(a.get());
        records.push_back(std::move(a));
        return *records.back();
    }
    SurvivalAbilitySO& Ability(int id) {
        for (auto& a : records)
            if (a->id == id) return *a;
        throw std::runtime_error("no ability");
    }

    /// A fresh world with the bus and the journal; the managers come with StartManagers.
    void NewWorld() {
        // Destroys the old world before the new one is built. The assignment alone would construct
        // the new world first, and two would exist for a moment.
        worldOwner.reset();
        worldOwner = std::make_unique<World>();
        world = worldOwner.get();
        // The bus has to exist before the journal registers its listeners.
        world->CreateObject("EventManager").AddComponent<EventManager>();
        journal = &world->CreateObject("Journal").AddComponent<EventJournal>();
        // PumpRequests counts the success and error events, so without those two in the list it
        // would run into its time limit.
        journal->Listen({events::kShowSpinner, events::kServerRequestSuccess, events::kServerRequestError,
                         events::kCurrencyInVaultValueChanged, events::kSomeAbilityPurchased,
                         events::EventNameWithId(events::kSurvivalAbilityPurchased, 7),
                         events::kEvidenceAmountChange, events::kFameAmountChange,
                         events::kSurvivalLevelCompleteWithWin, events::kSurvivalLevelCompleteWithLose});
    }
    /// The three managers, as the Loader creates them (the game manager starts its requests).
    SurvivalGameManager& StartManagers() {
        // The manager gets pointers to fixture members, which therefore have to outlive the world.
        world->Instantiate(Template{"SurvivalGameManager", [this](Object& o) {
                                        auto& g = o.AddComponent<SurvivalGameManager>();
                                        g.allAbilitiesSO = &abilities;
                                        g.hideoutLevelSO = &hideout;
                                        g.corporateLevelSO = &corporate;
                                    }});
        world->CreateObject("SurvivalVirusManager").AddComponent<SurvivalVirusManager>();
        world->CreateObject("SurvivalHideoutManager").AddComponent<SurvivalHideoutManager>();
        return *SurvivalGameManager::instance;
    }
    // Call this before StartManagers if the managers are to start with a saved player.
    void SavePlayer(int id, const std::string& token) {
        SurvivalPlayerInfoDTO p;
        p.id = id;
        p.nickname = "Zero_Cool";
        p.token = token;
        ASSERT_TRUE(PersistanceHelper::SaveSurvivalPlayerInfoToFile(p));
    }
    /// Frames until `done` holds (false after 15 s: a bound for a loaded machine, not a timing).
    bool PumpUntil(const std::function<bool()>& done) {
        // The condition is tested before the first frame, so one that already holds costs no
        // frame.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world->Frame(1.0f / 60.0f);
            // Gives the server time to answer. Game time moves 1/60 s per round whatever the real
            // time, so 60 rounds are one second in the game but may take far less on the clock.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Frames until the server has seen `count` requests and every answer is handled.
    bool PumpRequests(size_t count) {
        // Both numbers are running totals, not counts since the last call: after two handled
        // requests, waiting for one more means passing 3. Failed requests count as handled too.
        return PumpUntil([&] {
            if (server.Requests().size() < count) return false;
            return journal->Count(events::kServerRequestSuccess) +
                       journal->Count(events::kServerRequestError) >=
                   static_cast<int>(count);
        });
    }
    // Needs StartManagers first, as the hideout manager is created there.
    int Vault() const { return SurvivalHideoutManager::instance->GetCurrencyInVaultValue(); }
};

}  // namespace hb
