// Every scene that draws something renders to a non-blank picture of the asked size in
// both languages. A scene joins by adding its name to kScenes.

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <set>
#include <string>

#include "PresentationFixture.h"
#include "core/PreferenceKeys.h"
#include "core/SceneNames.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Preferences.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "scenes/LevelScene.h"
#include "scenes/SceneCatalog.h"

namespace hb {
namespace {

// Each name must be one that Render registers, or its LoadScene check fails.
constexpr std::string_view kScenes[] = {scenes::kLevel};

// One test case. The test sets the language itself on two copies, which is why PrintTo and the
// case names leave it out.
struct Shot {
    std::string_view scene;
    const char* language;
    int w, h;
};

// GoogleTest finds this overload by argument type and uses it wherever it prints the parameter.
void PrintTo(const Shot& s, std::ostream* out) {
    *out << s.scene << " " << s.w << "x" << s.h;
}

class SceneScreenshotTest : public ::testing::TestWithParam<Shot> {};

// Renders `shot` after a second of frames and returns the picture's pixels (sampled).
std::vector<uint32_t> Render(const Shot& shot, std::filesystem::path* file) {
    test::GameFolders folders;
    test::InstallGameContent();
    Preferences::SetString(prefs::kPlayerLanguage, shot.language);
    // A fixed seed gives the runs for both languages the same random numbers, so chance does not
    // account for a difference between their pictures.
    Random::Seed(11);
    World world;
    SceneCatalog::RegisterAll(world, ManagerTemplates::Game());
    RegisterLevelScene(world, ManagerTemplates::Game());
    // The world keeps this address, so no frame may run once the renderer is gone. It is declared
    // after the world and therefore destroyed first.
    OffscreenRenderer renderer(shot.w, shot.h);
    EXPECT_TRUE(renderer.Ok());
    world.SetRenderer(&renderer);
    EXPECT_TRUE(world.Scenes().LoadScene(shot.scene));
    // Time advances by a fixed step, so the picture does not depend on the speed of the machine.
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60.0f);
    const std::filesystem::path dir = std::filesystem::path(HB_BINARY_DIR) / "presentation";
    std::filesystem::create_directories(dir);
    *file = dir / (std::string(shot.scene) + "-" + shot.language + "-" + std::to_string(shot.w) + "x" +
                   std::to_string(shot.h) + ".png");
    EXPECT_EQ(renderer.SavePng(*file), std::nullopt);
    std::vector<uint32_t> pixels;
    // Every third pixel each way gives 640 x 360 samples at 1920 x 1080. Both languages use the
    // same size, so their lists line up entry by entry.
    for (int y = 0; y < shot.h; y += 3)
        for (int x = 0; x < shot.w; x += 3) pixels.push_back(renderer.Pixel(x, y) & 0xFFFFFFu);
    return pixels;
}

TEST_P(SceneScreenshotTest, RendersANonBlankPictureInBothLanguages) {
    Shot en = GetParam();
    Shot ru = en;
    en.language = "EN";
    ru.language = "RU";
    std::filesystem::path enFile, ruFile;
    const auto enPixels = Render(en, &enFile);
    const auto ruPixels = Render(ru, &ruFile);
    ASSERT_TRUE(std::filesystem::exists(enFile));
    ASSERT_TRUE(std::filesystem::exists(ruFile));
    for (const auto* pixels : {&enPixels, &ruPixels}) {
        // The set keeps each colour once, and a blank picture would leave a single entry.
        const std::set<uint32_t> colours(pixels->begin(), pixels->end());
        EXPECT_GT(colours.size(), 200u);
    }
    EXPECT_NE(enPixels, ruPixels);  // the texts differ
}

std::vector<Shot> AllShots() {
    std::vector<Shot> shots;
    for (std::string_view scene : kScenes) {
        shots.push_back({scene, "EN", 1920, 1080});
        shots.push_back({scene, "EN", 2340, 1080});  // a phone held sideways
    }
    return shots;
}

// GoogleTest requires unique case names made of letters, digits and underscores, so the size is
// joined with an x.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneScreenshotTest, ::testing::ValuesIn(AllShots()), [](const auto& info) {
    return std::string(info.param.scene) + "_" + std::to_string(info.param.w) + "x" +
           std::to_string(info.param.h);
});

}  // namespace
}  // namespace hb
