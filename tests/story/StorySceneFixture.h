#pragma once
// The story suite's scenes: the game's real scenes (SceneCatalog) over the shipped
// content and its default save files, in a fresh data folder, driven frame by frame;
// taps go through the engine's pointer input at the centre of what a player would tap.

#include <gtest/gtest.h>
#include <cmath>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/StoryTestFixture.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "story/DialogController.h"
#include "story/UITextTypeWriter.h"
#include "support/ShippedContent.h"

namespace hb::test {

class StorySceneFixture : public ::testing::Test {
protected:
    TempFolders folders;
    LogCapture log;
    std::unique_ptr<World> worldOwner;
    World* world = nullptr;
    ContentDatabase* db = nullptr;

    void SetUp() override {
        db = test::InstallShippedContent();
        ASSERT_NE(db, nullptr) << "content did not load";
        worldOwner = std::make_unique<World>();
        world = worldOwner.get();
        SceneCatalog::RegisterAll(*world, ManagerTemplates::Game());
    }
    void TearDown() override {
        worldOwner.reset();
        ContentDatabase::Install(nullptr);
    }

    GameManager& Game() const { return *GameManager::instance.Get(); }

    /// Loads `scene` and runs the start steps of what it built.
    void Open(std::string_view scene) {
        world->Scenes().LoadScene(scene);
        Frame();
    }
    void Frame(float seconds = 0.02f) { world->Frame(seconds); }
    /// Frames of `step` seconds until `seconds` have passed.
    void Run(float seconds, float step = 0.02f) {
        const int n = static_cast<int>(std::lround(seconds / step));
        for (int i = 0; i < n; ++i) Frame(step);
    }
    const std::string& Scene() const { return world->Scenes().ActiveSceneName(); }

    /// The first live object named `name`, shown or hidden; the test stops without one.
    Object* Find(std::string_view name) const {
        for (Object* o : world->AllObjects())
            if (o->GetName() == name && !o->IsDestroyRequested()) return o;
        return nullptr;
    }
    Object& Named(std::string_view name) const {
        Object* o = Find(name);
        if (o == nullptr) {
            ADD_FAILURE() << "no object named " << name;
            throw std::runtime_error("no object named " + std::string(name));
        }
        return *o;
    }
    bool Shown(std::string_view name) const {
        const Object* o = Find(name);
        return o != nullptr && o->IsActiveInHierarchy();
    }
    /// A player's tap on a UI element: down and up at its centre, in one frame.
    void Tap(const Object& element, float seconds = 0.02f) {
        const Vec2 at = element.GetComponent<UiRect>()->ScreenBox().center;
        world->GetInput().PushPointerDown(0, at);
        world->GetInput().PushPointerUp(0, at);
        Frame(seconds);
    }
    void Tap(std::string_view name) { Tap(Named(name)); }

    DialogController& Dialogs() const {
        return *Named(DialogController::kObjectName).GetComponent<DialogController>();
    }
    std::string DialogText() const { return Dialogs().content->text; }
    /// Taps the open dialog to its end (each message: one tap completes it, one moves on).
    int ReadDialogToEnd(int maxTaps = 200) {
        int taps = 0;
        while (Dialogs().IsDialogOpen() && taps < maxTaps) {
            Tap("DialogShade");
            ++taps;
        }
        EXPECT_FALSE(Dialogs().IsDialogOpen()) << "the dialog did not end";
        return taps;
    }
    bool Interactable(std::string_view button) const {
        return Named(button).GetComponent<Button>()->interactable;
    }
    std::string TextIn(std::string_view name) const { return Named(name).GetComponent<Text>()->text; }

    Json SaveFile(const char* name) const {
        auto text = Files::ReadText(folders.Data() / name);
        EXPECT_TRUE(text) << name;
        auto parsed = text ? ParseJson(*text) : std::nullopt;
        return parsed ? *parsed : Json::object();
    }
    Json SavedEntry(const char* file, const char* list, int id) const {
        const Json saved = SaveFile(file);
        for (const Json& entry : saved[list])
            if (entry["id"] == id) return entry;
        ADD_FAILURE() << "no saved entry " << id << " in " << file;
        return Json::object();
    }
    Json SavedLevel(int id) const { return SavedEntry("levels_data.json", "allGameLevels", id); }
    Json SavedDialog(int id) const { return SavedEntry("dialogs_info.json", "allDialogs", id); }
};

}  // namespace hb::test
