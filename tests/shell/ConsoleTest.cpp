// The console scene: each key types its line after the prompt, a key pressed again
// types it again from the bare prompt, an empty line is only the prompt, the windows
// come one after another, several keys of one frame all act, and a dialog read there
// changes nothing of the player's story.

#include <gtest/gtest.h>

#include "ShellSceneFixture.h"
#include "core/DialogPresenter.h"
#include "core/SceneNames.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "persistence/PersistanceHelper.h"
#include "shell/ConsoleStringsController.h"
#include "shell/PromoUITextTypeWriter.h"
#include "story/DialogController.h"

namespace hb {
namespace {

class ConsoleTest : public test::ShellSceneFixture {
protected:
    void SetUp() override {
        ShellSceneFixture::SetUp();
        Open(scenes::kPromo);
    }
    ConsoleStringsController& Console() { return *Named("Console").GetComponent<ConsoleStringsController>(); }
};

TEST_F(ConsoleTest, AKeyShowsItsLineAndTypesItAfterThePromptAndAgainFromThePrompt) {
    EXPECT_FALSE(Shown("LineOne"));
    Press(Key::Q);
    ASSERT_TRUE(Shown("LineOne"));
    const std::string line = Console().lineOne->GetComponent<PromoUITextTypeWriter>()->dialogTextContent;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(TextIn("LineOne"), "root@meridian> ");
    Run(1.0f + 0.02f * 2);  // the first character at 1 s, then one a frame of 0.02 s
    EXPECT_EQ(TextIn("LineOne"), "root@meridian> " + line.substr(0, 3));

    Press(Key::Q);  // again: from the bare prompt
    EXPECT_EQ(TextIn("LineOne"), "root@meridian> ");
    Run(1.0f + 0.02f * static_cast<float>(line.size() + 2));
    EXPECT_EQ(TextIn("LineOne"), "root@meridian> " + line);
}

TEST_F(ConsoleTest, AnEmptyLineShowsOnlyThePrompt) {
    Console().lineTwo->GetComponent<PromoUITextTypeWriter>()->dialogTextContent.clear();
    Press(Key::W);
    Run(1.5f);
    EXPECT_EQ(TextIn("LineTwo"), "root@meridian> ");
}

TEST_F(ConsoleTest, KeysOfOneFrameAllActAndTheWindowsComeOneAfterAnother) {
    for (Key k : {Key::Q, Key::E, Key::A}) world->GetInput().SetKeyDown(k);
    Frame();
    EXPECT_TRUE(Shown("LineOne"));
    EXPECT_TRUE(Shown("LineThree"));
    EXPECT_FALSE(Shown("LineTwo"));
    EXPECT_FALSE(Shown("ConsoleOne"));
    Run(1.04f);
    EXPECT_TRUE(Shown("ConsoleOne"));
    EXPECT_FALSE(Shown("ConsoleTwo"));
    Run(1.2f);
    EXPECT_TRUE(Shown("ConsoleTwo"));
    EXPECT_FALSE(Shown("ConsoleThree"));
    Run(1.2f);
    EXPECT_TRUE(Shown("ConsoleThree"));
}

TEST_F(ConsoleTest, SOpensTheDialogInTheScenesDialogPanel) {
    auto& panel = *Named(DialogController::kObjectName).GetComponent<DialogController>();
    EXPECT_FALSE(panel.IsDialogOpen());
    Press(Key::S);
    EXPECT_TRUE(panel.IsDialogOpen());
}

TEST_F(ConsoleTest, ADialogReadInTheConsoleLeavesTheStoryAsItWas) {
    const char* files[] = {PersistanceHelper::dialogsDataFileName, PersistanceHelper::levelsDataFileName,
                           PersistanceHelper::playerDataFileName};
    auto saved = [this](const char* file) {
        return Files::ReadText(folders.Data() / file).value_or("<none>");
    };
    std::vector<std::string> before;
    for (const char* file : files) before.push_back(saved(file));
    const int coins = Game().GetCurrentCurrencyVaule();
    DialogSO* welcome = ContentDatabase::Get()->Roles().welcomeDialog;
    ASSERT_NE(welcome, nullptr);

    auto& panel = *Named(DialogController::kObjectName).GetComponent<DialogController>();
    Press(Key::S);
    ASSERT_EQ(panel.currentDialogSO, welcome) << "the console shows the story's welcome";
    for (int i = 0; i < 100 && panel.IsDialogOpen(); ++i) Press(Key::Return);  // read to the end
    ASSERT_FALSE(panel.IsDialogOpen());
    EXPECT_FALSE(welcome->wasShowed);
    EXPECT_EQ(Game().GetCurrentCurrencyVaule(), coins);
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_TRUE(saved(files[i]) == before[i]) << files[i] << " changed";

    // The story still greets the player.
    Frame();
    Press(Key::Escape);
    Frame();
    ASSERT_EQ(Scene(), "MainMenu");
    Tap("StoryButton");
    Tap("NormalButton");
    EXPECT_EQ(Scene(), "StoryModeMap");
    Frame();
    ASSERT_NE(DialogPresenter::Current(), nullptr);
    EXPECT_TRUE(DialogPresenter::Current()->IsDialogOpen());
}

TEST_F(ConsoleTest, EscapeLeavesForTheMainMenu) {
    Press(Key::Escape);
    EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace hb
