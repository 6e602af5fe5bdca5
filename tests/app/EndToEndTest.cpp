// The game as its program runs it: App's frame loop with the SDL window back end on
// SDL's dummy video driver, fed real SDL finger and mouse events with SDL_PushEvent
// between frames. A player goes main menu -> difficulty -> story map -> a level (taps
// the start node and a neighbour) -> leaves -> map -> main menu -> settings -> Russian
// -> back, and taps a button in the same event batch as a window resize.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SdlAppWindow.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/LevelSO.h"
#include "play/ConnectionController.h"
#include "story/DialogController.h"

namespace hb {
namespace {

/// One step of the walk: waits until `ready`, then `act` once.
struct Step {
    std::string name;
    std::function<bool(World&)> ready;
    std::function<void(World&)> act;
};

class EndToEndTest : public ::testing::Test {
protected:
    std::filesystem::path data;
    SdlAppWindow* window = nullptr;  // owned by the run
    std::vector<std::string> done;
    std::vector<std::string> notes;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-e2e-XXXXXX").string();
        data = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    Vec2 DrawableSize() const { return window->Window().DrawableSize(); }

    static bool Shown(World& w, std::string_view name) { return w.Find(name) != nullptr; }
    /// Where a player sees `name`: its box with its canvas at the window's drawable size.
    Vec2 CentreOf(World& w, std::string_view name) const {
        Object* o = w.Find(name);
        if (!o) return {-1.0f, -1.0f};
        const UiRect* rect = o->GetComponent<UiRect>();
        if (Canvas* canvas = rect->GetCanvas()) canvas->SetScreenSize(DrawableSize());
        return rect->ScreenBox().center;
    }
    std::string Caption(World& w, std::string_view button) const {
        Object* o = w.Find(button);
        Object* caption = o ? o->FindChild("Caption") : nullptr;
        return caption ? caption->GetComponent<Text>()->text : std::string();
    }

    /// A tap as SDL delivers it: the mouse (its touch device, as SDL turns mouse buttons
    /// into touches for the game) or a finger of a touch screen, in normalised coordinates.
    void PushTap(Vec2 pixels, bool finger) {
        const Vec2 size = DrawableSize();
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = finger ? 7 : SDL_MOUSE_TOUCHID;
            e.tfinger.fingerId = finger ? 3 : 0;
            e.tfinger.x = pixels.x / size.x;
            e.tfinger.y = pixels.y / size.y;
            e.tfinger.pressure = 1.0f;
            SDL_PushEvent(&e);
        }
    }
    void Tap(World& w, std::string_view name, bool finger = false) { PushTap(CentreOf(w, name), finger); }
    void PushKey(SDL_Keycode key) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }

    static std::vector<ConnectionController*> Nodes(World& w) {
        std::vector<ConnectionController*> out;
        for (Object* o : w.AllObjects())
            if (auto* c = o->GetComponent<ConnectionController>()) out.push_back(c);
        return out;
    }
    static bool StoryDialogOpen(World& w) {
        Object* o = w.Find(DialogController::kObjectName);
        auto* d = o ? o->GetComponent<DialogController>() : nullptr;
        return d && d->IsDialogOpen();
    }

    /// Runs the game with `steps`; each has `framesEach` frames to become ready. Story
    /// dialogs that open on the way (welcome, first encounters) are read to their end.
    void Walk(std::vector<Step> steps, int framesEach = 600) {
        AppOptions options;
        options.dataDir = data;
        options.contentDir = std::filesystem::path(HB_SOURCE_DIR) / "content";
        options.mute = true;
        options.seed = 11;
        options.frameRate = 240;  // a quick walk: the game keeps real time at any rate
        options.language = "EN";
        size_t next = 0;
        int waited = 0, sinceDialogTap = 0, framesInScene = 0;
        uint64_t loads = 0;
        options.beforeFrame = [&](World& w) {
            if (next >= steps.size()) return false;
            // A new scene settles for a few frames first: what its start opens (a welcome
            // dialog) opens before the walk goes on.
            if (w.Scenes().SceneLoadCount() != loads) {
                loads = w.Scenes().SceneLoadCount();
                framesInScene = 0;
            }
            if (++framesInScene < 6) return true;
            if (StoryDialogOpen(w)) {
                if (++sinceDialogTap >= 8) {
                    sinceDialogTap = 0;
                    Tap(w, "DialogShade");
                }
                return true;
            }
            Step& step = steps[next];
            if (!step.ready(w)) {
                if (++waited > framesEach) {
                    ADD_FAILURE() << "step \"" << step.name << "\" never became ready (scene \""
                                  << w.Scenes().ActiveSceneName() << "\")";
                    return false;
                }
                return true;
            }
            waited = 0;
            step.act(w);
            done.push_back(step.name);
            ++next;
            return true;
        };
        App::SetWindowFactory([this](const AppOptions&) {
            WindowOptions o;
            o.width = 960;
            o.height = 540;
            auto made = SdlAppWindow::Open(o);
            window = made.get();
            return std::unique_ptr<AppWindow>(std::move(made));
        });
        const int rc = App(std::move(options)).Run();
        App::SetWindowFactory({});
        EXPECT_EQ(rc, 0);
        std::vector<std::string> names;
        for (const Step& s : steps) names.push_back(s.name);
        EXPECT_EQ(done, names);
    }
};

TEST_F(EndToEndTest, APlayerWalksFromTheMenuThroughALevelToTheSettingsAndBack) {
    auto scene = [](std::string_view name) {
        return [name](World& w) { return w.Scenes().ActiveSceneName() == name; };
    };
    ConnectionController* start = nullptr;
    ConnectionController* neighbour = nullptr;
    int levelId = -1;
    std::vector<Step> steps = {
        {"menu", scene("MainMenu"), [&](World& w) { Tap(w, "StoryButton"); }},
        {"difficulty", [](World& w) { return Shown(w, "DifficultyDialog"); },
         [&](World& w) { Tap(w, "EasyButton", true); }},
        {"map", scene("StoryModeMap"),
         [&](World& w) {
             EXPECT_TRUE(GameManager::instance->IsInEasyMode());
             levelId = GameManager::instance->getCurrentLevel()->id;
             Tap(w, "Level_" + std::to_string(levelId));
         }},
        {"connect",
         [&](World& w) {
             const LevelSO* selected = GameManager::instance->GetSelectedLevel();
             return Shown(w, "ConnectButton") && selected && selected->id == levelId;
         },
         [&](World& w) { Tap(w, "ConnectButton"); }},
        {"level",
         [](World& w) { return w.Scenes().ActiveSceneName() == "Level" && Shown(w, "LevelHelpPanel"); },
         [&](World& w) { Tap(w, "CloseHelpButton", true); }},
        {"start node", [](World& w) { return !Shown(w, "LevelHelpPanel") && !Nodes(w).empty(); },
         [&](World& w) {
             for (ConnectionController* c : Nodes(w))
                 if (c->IsStartNode()) start = c;
             ASSERT_NE(start, nullptr);
             EXPECT_TRUE(start->isAvailable()) << "the start node waits for the first tap";
             for (ConnectionController* c : Nodes(w)) {
                 if (c == start) continue;
                 EXPECT_FALSE(c->isAvailable()) << "only the start node is open at first";
             }
             PushTap(Camera::Main(w)->WorldToScreen(start->GetObject().GetWorldPosition()), false);
         }},
        {"neighbour",
         [&](World& w) {
             if (!start->isConnected() || GameManager::instance->GetPlayerVirusStatus()) return false;
             for (ConnectionController* c : Nodes(w))
                 if (c->isAvailable()) return true;
             return false;
         },
         [&](World& w) {
             for (ConnectionController* c : Nodes(w))
                 if (c->isAvailable()) {
                     neighbour = c;
                     PushTap(Camera::Main(w)->WorldToScreen(c->GetObject().GetWorldPosition()), true);
                     break;
                 }
         }},
        {"leave", [&](World&) { return neighbour && neighbour->isConnected(); },
         [&](World& w) { Tap(w, "LeaveButton"); }},
        {"disconnect", [](World& w) { return Shown(w, "LeaveDialog"); },
         [&](World& w) { Tap(w, "DisconnectButton"); }},
        {"the defeat and why", [](World& w) { return Shown(w, "ResultReason"); },
         [&](World& w) {
             EXPECT_EQ(w.Find("ResultReason")->GetComponent<Text>()->text,
                       "You disconnected from the network.");
         }},
        {"back on the map", scene("StoryModeMap"), [&](World& w) { Tap(w, "BackButton"); }},
        {"menu again", scene("MainMenu"), [&](World& w) { Tap(w, "SettingsButton", true); }},
        {"settings", scene("Settings"), [&](World& w) { Tap(w, "LanguageButton"); }},
        {"language", [](World& w) { return Shown(w, "LanguageDialog"); },
         [&](World& w) { Tap(w, "RussianButton", true); }},
        {"in Russian",
         [&](World& w) { return !Shown(w, "LanguageDialog") && Caption(w, "BackButton") == "Назад"; },
         [&](World& w) { Tap(w, "BackButton"); }},
        {"resized", scene("MainMenu"),
         [&](World& w) {
             EXPECT_EQ(Caption(w, "StoryButton"), "Сюжет");
             // The window changes size and a tap follows in the same batch of events: the
             // tap is read in the new size.
             SDL_SetWindowSize(window->Window().NativeWindow(), 720, 900);
             const Vec2 newSize = window->Window().DrawableSize();
             ASSERT_EQ(newSize.y, 900.0f);
             Object* settings = w.Find("SettingsButton");
             Canvas* canvas = settings->GetComponent<UiRect>()->GetCanvas();
             canvas->SetScreenSize(newSize);
             const Vec2 at = settings->GetComponent<UiRect>()->ScreenBox().center;
             PushTap(at, true);
         }},
        {"settings after the resize", scene("Settings"), [&](World&) {}},
        {"Escape", scene("Settings"), [&](World&) { PushKey(SDLK_ESCAPE); }},
        {"main menu by keyboard", scene("MainMenu"), [&](World&) {}},
    };
    Walk(std::move(steps), 900);  // the result screen shows for 3 s of game time
}

TEST_F(EndToEndTest, TheRunLanguageHoldsForItsRunOnlyHeadlessAndInAWindow) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::filesystem::remove(data / "preferences.json");
        AppOptions options;
        options.dataDir = data;
        options.contentDir = std::filesystem::path(HB_SOURCE_DIR) / "content";
        options.mute = true;
        options.headless = headless;
        options.frames = 3;
        options.language = "RU";
        bool russian = false;
        options.beforeFrame = [&](World&) {
            if (GameManager* game = GameManager::instance.Get()) russian = game->ShouldShowRussianTexts();
            return true;
        };
        App::SetWindowFactory(
            [](const AppOptions&) { return std::unique_ptr<AppWindow>(SdlAppWindow::Open({})); });
        EXPECT_EQ(App(std::move(options)).Run(), 0);
        App::SetWindowFactory({});
        EXPECT_TRUE(russian);
        const std::string prefs = Files::ReadText(data / "preferences.json").value_or("");
        EXPECT_EQ(prefs.find("playerLanguage"), std::string::npos) << prefs;
    }
    GameManager::SetRunLanguage("");
}

}  // namespace
}  // namespace hb
