// The level's view of its network in the real "Level" scene, on screens of three shapes:
// no node under the HUD when the level opens, after zooming out, after zooming in and
// out again, or after a change of screen size; a pan can never take the whole network
// out of sight.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ScreenCover.h"
#include "persistence/ContentDatabase.h"
#include "play/CameraScaleController.h"
#include "play/Node.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneCatalog.h"

namespace hb {
namespace {

struct Screen {
    int levelId;
    Vec2 size;
};

void PrintTo(const Screen& s, std::ostream* out) {
    *out << "level " << s.levelId << " " << s.size.x << "x" << s.size.y;
}

// Half a node's picture (2.0 node units, nodes scaled by 1.6), in panel units.
constexpr float kNodeHalf = 1.6f;

bool Overlap(const UiBox& a, const UiBox& b) {
    return a.Min().x < b.Max().x && b.Min().x < a.Max().x && a.Min().y < b.Max().y && b.Min().y < a.Max().y;
}

class LevelViewTest : public ::testing::TestWithParam<Screen> {
protected:
    test::GameFolders folders;
    World world;
    NullRenderer renderer{GetParam().size};
    Object* container = nullptr;
    CameraScaleController* zoom = nullptr;

    void SetUp() override {
        test::InstallGameContent();
        Random::Seed(5);
        SceneCatalog::RegisterAll(world, ManagerTemplates::Game());
        RegisterLevelScene(world, ManagerTemplates::Game());
        world.SetRenderer(&renderer);
        world.Scenes().LoadScene(scenes::kStoryModeMap);
        Step();
        LevelSO* level = ContentDatabase::Get()->FindLevel(GetParam().levelId);
        ASSERT_NE(level, nullptr);
        GameManager::instance->setCurrentLevel(level);
        GameManager::instance->SetHelpPanelWasAppeared(true);
        world.Scenes().LoadScene(scenes::kLevel);
        Step();
        Step();
        container = world.Find(kLevelContainerName);
        ASSERT_NE(container, nullptr);
        zoom = world.Find("LevelHud")->GetComponent<CameraScaleController>();
        ASSERT_NE(zoom, nullptr);
    }

    void Step() {
        // The window keeps the camera's screen as the renderer's (the app does it for the SDL window).
        if (Camera* camera = Camera::Main(world)) camera->screenSize = renderer.ScreenSize();
        world.Frame(1.0f / 60.0f);
    }
    Camera& Eye() { return *Camera::Main(world); }
    float Scale() const { return container->GetTransform().localScale.x; }

    std::vector<Object*> Nodes() const {
        std::vector<Object*> nodes;
        for (Object* child : container->GetChildren())
            if (child->GetComponent<Node>() != nullptr) nodes.push_back(child);
        return nodes;
    }
    /// A node's picture on the screen, in pixels.
    UiBox Picture(const Object& node) {
        const Vec2 at = Eye().WorldToScreen(node.GetWorldPosition());
        const float half = kNodeHalf * Scale() / Eye().UnitsPerPixel();
        return {at, {2.0f * half, 2.0f * half}};
    }
    /// Whole on the screen and under no bar, panel or button of the HUD.
    bool InSight(const Object& node) {
        const UiBox box = Picture(node);
        const Vec2 screen = renderer.ScreenSize();
        if (box.Min().x < 0.0f || box.Min().y < 0.0f || box.Max().x > screen.x || box.Max().y > screen.y)
            return false;
        for (const UiBox& hud : ui::CoverOverWorld(world, screen))
            if (Overlap(box, hud)) return false;
        return true;
    }
    /// The names of the nodes not in sight (empty when the whole network is).
    std::vector<std::string> Hidden() {
        std::vector<std::string> hidden;
        for (Object* node : Nodes())
            if (!InSight(*node)) hidden.push_back(node->GetName());
        return hidden;
    }
    int InSightCount() {
        int n = 0;
        for (Object* node : Nodes()) n += InSight(*node);
        return n;
    }
    void ZoomOutAllTheWay() {
        for (int i = 0; i < 40; ++i) {
            const float before = Scale();
            zoom->DecreaseScale();
            if (Scale() == before) return;
        }
        ADD_FAILURE() << "the zoom out never stops";
    }
    void Drag(Vec2 by) {
        Input& input = world.GetInput();
        const Vec2 from = renderer.ScreenSize() * 0.5f;
        input.PushPointerDown(0, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            input.PushPointerMove(0, from + by * (static_cast<float>(i) / 10.0f));
            Step();
        }
        input.PushPointerUp(0, from + by);
        Step();
    }
};

TEST_P(LevelViewTest, TheWholeNetworkIsInSightWhenTheLevelOpensAndAfterZoomingOut) {
    EXPECT_EQ(Hidden(), std::vector<std::string>{});

    ZoomOutAllTheWay();
    EXPECT_EQ(Hidden(), std::vector<std::string>{});

    for (int i = 0; i < 4; ++i) zoom->IncreaseScale();
    Drag({300.0f, 200.0f});
    ZoomOutAllTheWay();
    EXPECT_EQ(Hidden(), std::vector<std::string>{});

    // Another window shape frames the network afresh.
    renderer.SetScreenSize({GetParam().size.y * 4.0f / 3.0f, GetParam().size.y});
    Step();
    EXPECT_EQ(Hidden(), std::vector<std::string>{});
}

TEST_P(LevelViewTest, APanNeverTakesTheWholeNetworkOutOfSight) {
    for (int i = 0; i < 4; ++i) zoom->IncreaseScale();
    const Vec2 far = renderer.ScreenSize() * 3.0f;
    for (const Vec2 by : {Vec2{far.x, 0.0f}, Vec2{-far.x, 0.0f}, Vec2{0.0f, far.y}, Vec2{0.0f, -far.y},
                          Vec2{far.x, far.y}, Vec2{-far.x, -far.y}}) {
        Drag(by);
        EXPECT_GT(InSightCount(), 0) << "after a drag by " << by.x << ", " << by.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelViewTest,
                         ::testing::Values(Screen{2, {1600.0f, 900.0f}}, Screen{2, {2400.0f, 1080.0f}},
                                           Screen{3, {1600.0f, 900.0f}}, Screen{3, {2400.0f, 1080.0f}},
                                           Screen{3, {1440.0f, 1080.0f}}, Screen{29, {1600.0f, 900.0f}}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.levelId) + "_" +
                                    std::to_string(static_cast<int>(info.param.size.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.size.y));
                         });

}  // namespace
}  // namespace hb
