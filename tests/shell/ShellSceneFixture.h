#pragma once
// The shell's screens as a player meets them: the game's real scenes (SceneCatalog)
// over the shipped content, in a fresh data folder, with taps through the engine's
// pointer input at the centre of what a player would tap, keys through its key input,
// usage analytics and opened addresses recorded (a browser takes them unless the test
// says there is none).

#include <gtest/gtest.h>
#include <cmath>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/platform/AnalyticsSink.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "support/ShippedContent.h"

namespace hb::test {

class RecordingAnalytics final : public AnalyticsSink {
public:
    std::vector<std::string> reports;  // name, a space, the parameters as compact JSON
    void Report(std::string_view eventName, const Json& parameters) override {
        reports.push_back(std::string(eventName) + " " + DumpJson(parameters, false));
    }
    bool Saw(std::string_view prefix) const {
        for (const std::string& r : reports)
            if (r.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

class ShellSceneFixture : public ::testing::Test {
protected:
    TempFolders folders;
    LogCapture log;
    NullAudioBackend audio;
    ScopedAudioBackend useAudio{audio};
    RecordingAnalytics analytics;
    std::vector<std::string> openedUrls;
    bool browserAvailable = true;  ///< whether a browser takes the addresses opened
    std::unique_ptr<World> worldOwner;
    World* world = nullptr;

    void SetUp() override {
        ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
        Analytics::SetSink(&analytics);
        Platform::SetOpenUrlHook([this](const std::string& url) {
            openedUrls.push_back(url);
            return browserAvailable;
        });
        Platform::ClearQuitRequest();
        StartGame();
    }
    void TearDown() override {
        worldOwner.reset();
        GameManager::SetRunLanguage("");
        Platform::SetOpenUrlHook({});
        Platform::ClearQuitRequest();
        Analytics::SetSink(nullptr);
        ContentDatabase::Install(nullptr);
    }

    /// A new process as far as the game can tell: a new world whose first scene creates
    /// every manager again from the files in the data folder.
    void StartGame() {
        worldOwner.reset();
        worldOwner = std::make_unique<World>();
        world = worldOwner.get();
        SceneCatalog::RegisterAll(*world, ManagerTemplates::Game());
    }

    GameManager& Game() const { return *GameManager::instance.Get(); }
    void Open(std::string_view scene) {
        world->Scenes().LoadScene(scene);
        Frame();
    }
    void Frame(float seconds = 0.02f) { world->Frame(seconds); }
    void Run(float seconds, float step = 0.02f) {
        const int n = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < n; ++i) Frame(step);
    }
    const std::string& Scene() const { return world->Scenes().ActiveSceneName(); }
    uint64_t Loads() const { return world->Scenes().SceneLoadCount(); }

    Object& Named(std::string_view name) const {
        Object* o = world->Find(name);
        EXPECT_NE(o, nullptr) << name;
        static Object* none = nullptr;
        return o ? *o : *none;
    }
    /// Shown: found among the active objects.
    bool Shown(std::string_view name) const { return world->Find(name) != nullptr; }
    void Tap(const Object& element) {
        const Vec2 at = element.GetComponent<UiRect>()->ScreenBox().center;
        TapAt(at);
    }
    void Tap(std::string_view name) { Tap(Named(name)); }
    void TapAt(Vec2 at) {
        world->GetInput().PushPointerDown(0, at);
        world->GetInput().PushPointerUp(0, at);
        Frame();
    }
    void Press(Key key) {
        world->GetInput().SetKeyDown(key);
        Frame();
        world->GetInput().SetKeyUp(key);
    }
    std::string TextIn(std::string_view name) const { return Named(name).GetComponent<Text>()->text; }
    /// The caption of a menu button.
    std::string Caption(std::string_view button) const {
        Object* caption = Named(button).FindChild("Caption");
        return caption ? caption->GetComponent<Text>()->text : std::string();
    }
};

}  // namespace hb::test
