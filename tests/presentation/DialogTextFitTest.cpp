// Every message of the shipped dialogs, in both languages, fits the dialog panel's message
// field on a 1280 x 720 window and on a 2400 x 1080 phone: rendered with the game's font
// at the size the panel's canvas gives it, wrapped at the field's width, no taller than
// the field.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/SceneNames.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentDatabase.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "scenes/SceneCatalog.h"
#include "story/StoryPanels.h"

namespace hb {
namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
};

class DialogTextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        loaded = ContentDatabase::Load(std::string(HB_SOURCE_DIR) + "/content");
        ASSERT_TRUE(loaded.database) << "no content";
        fonts = std::make_unique<FontLibrary>();
        if (!fonts->Ok()) GTEST_SKIP() << "no monospace font with Cyrillic on this machine";
    }
    void TearDown() override {
        fonts.reset();
        TTF_Quit();
    }

    /// The canvas scale of the panel on a screen, as the game's canvas computes it.
    static float ScaleOn(Vec2 pixels) {
        World world;
        Canvas& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
        canvas.SetScreenSize(pixels);
        return canvas.ScaleFactor();
    }

    /// Height and width in pixels of `text` laid out in a field of `field` canvas units at
    /// `fontSize` on `pixels` (the message field by default); the field in pixels in `box`.
    Vec2 Measure(const std::string& text, Vec2 pixels, Vec2& box, Vec2 field = kMessageBox,
                 float fontSize = kMessageFontSize, bool wrap = true) {
        const float scale = ScaleOn(pixels);
        box = field * scale;
        TTF_Font* font = fonts->Get(static_cast<int>(std::lround(fontSize * scale)), fontSize >= 40.0f);
        if (!font) return {1e9f, 1e9f};
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        wrap ? static_cast<Uint32>(box.x) : 0u);
        if (!s) return {1e9f, 1e9f};
        const Vec2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
        SDL_FreeSurface(s);
        return size;
    }

    ContentLoadResult loaded;
    std::unique_ptr<FontLibrary> fonts;
};

TEST_F(DialogTextFitTest, EveryMessageFitsTheMessageFieldInBothLanguages) {
    const Screen screens[] = {{"1280x720", {1280.0f, 720.0f}}, {"2400x1080", {2400.0f, 1080.0f}}};
    int measured = 0;
    for (const DialogSO* dialog : loaded.database->Dialogs().allDialogs)
        for (const MessageSO& m : dialog->messages)
            for (const auto& [language, text] : {std::pair{"EN", m.content}, std::pair{"RU", m.contentRu}})
                for (const Screen& screen : screens) {
                    Vec2 box;
                    const Vec2 size = Measure(text, screen.pixels, box);
                    ++measured;
                    EXPECT_LE(size.y, box.y)
                        << "dialog " << dialog->id << " message " << m.id << " (" << language << ") is "
                        << size.y << " px tall on " << screen.name << ", the field " << box.y << ": " << text;
                    EXPECT_LE(size.x, box.x + 1.0f) << "dialog " << dialog->id << " message " << m.id << " ("
                                                    << language << ") is too wide on " << screen.name;
                }
    EXPECT_GT(measured, 400) << "the shipped dialogs were not all measured";
}

// The story map shows the selected level's title and description in its information
// panel: every level's texts fit the fields the map scene builds, in both languages.
TEST_F(DialogTextFitTest, EveryLevelTitleAndDescriptionFitsTheMapPanel) {
    ContentDatabase::Install(std::move(loaded.database));
    World world;
    SceneCatalog::RegisterAll(world);
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    world.Frame(1.0f / 60.0f);
    struct Field {
        const char* name;
        Vec2 size;
        float fontSize = 0;
    };
    Field fields[] = {{"LevelTitle", {}}, {"LevelDescription", {}}};
    for (Field& f : fields) {
        Object* o = world.Find(f.name);
        ASSERT_NE(o, nullptr) << f.name << " is not on the story map";
        f.size = o->GetComponent<UiRect>()->size;
        f.fontSize = o->GetComponent<Text>()->fontSize;
    }
    const Screen screens[] = {{"1280x720", {1280.0f, 720.0f}}, {"2400x1080", {2400.0f, 1080.0f}}};
    for (const LevelSO* level : ContentDatabase::Get()->Levels().allGameLevels)
        for (const Screen& screen : screens)
            for (const auto& [field, text] :
                 {std::pair{&fields[0], level->title}, std::pair{&fields[0], level->titleRU},
                  std::pair{&fields[1], level->description}, std::pair{&fields[1], level->descriptionRU}}) {
                Vec2 box;
                // The title is one line across its field; the description wraps inside its own.
                const bool title = field == &fields[0];
                const Vec2 size = Measure(text, screen.pixels, box, field->size, field->fontSize, !title);
                if (title)
                    EXPECT_LE(size.x, box.x)
                        << "level " << level->id << " title is " << size.x << " px wide on " << screen.name
                        << ", the field " << box.x << ": " << text;
                else
                    EXPECT_LE(size.y, box.y)
                        << "level " << level->id << " description is " << size.y << " px tall on "
                        << screen.name << ", the field " << box.y << ": " << text;
            }
    ContentDatabase::Install(nullptr);
}

// The measure itself must catch an overflow: a message twice the length the field takes.
TEST_F(DialogTextFitTest, AnOverlongMessageIsCaught) {
    std::string text;
    while (text.size() < 960) text += "Охранник держит соседей закрытыми. ";  // ~480 letters, 2 bytes each
    Vec2 box;
    EXPECT_GT(Measure(text, {1280.0f, 720.0f}, box).y, box.y);
}

}  // namespace
}  // namespace hb
