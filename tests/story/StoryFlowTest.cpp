// A new player's first level, end to end through the pointer: the map greets them with a
// dialog that opens the first level, they pick it and connect, play it to the core
// (first-encounter dialogs read as they come), see the result, come back to the map,
// read the dialog that follows the level; the save files hold every step.

#include <gtest/gtest.h>

#include "StorySceneFixture.h"
#include "engine/Random.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/TextLocalizationSO.h"
#include "play/LevelBot.h"

namespace hb {
namespace {

class StoryFlowTest : public test::StorySceneFixture {};

TEST_F(StoryFlowTest, MapDialogLevelWinResultAndBackToTheMapWithEverythingSaved) {
    Random::Seed(3);
    DialogSO* welcome = db->Roles().welcomeDialog;
    ASSERT_NE(welcome, nullptr);
    ASSERT_FALSE(welcome->levelsToUnlockOnFinish.empty());
    LevelSO& first = *welcome->levelsToUnlockOnFinish.front();
    const std::string node = "Level_" + std::to_string(first.id);

    Open(scenes::kStoryModeMap);
    EXPECT_TRUE(Dialogs().IsDialogOpen());
    EXPECT_EQ(Dialogs().currentDialogSO, welcome);
    EXPECT_FALSE(Interactable(node)) << "nothing is open before the welcome is read";
    Tap(node);  // under the dialog: the tap moves the dialog on, it does not reach the map
    EXPECT_EQ(Game().GetSelectedLevel(), nullptr);
    ReadDialogToEnd();
    EXPECT_TRUE(SavedDialog(welcome->id).value("wasShowed", false));
    EXPECT_TRUE(SavedLevel(first.id).value("isAvailable", false));
    Frame();
    EXPECT_TRUE(Interactable(node));

    Tap(node);
    EXPECT_EQ(TextIn("LevelTitle"), first.title);
    Tap("ConnectButton");
    Run(0.1f);
    ASSERT_EQ(Scene(), scenes::kLevel);
    EXPECT_EQ(TextIn("LevelTitleText"), first.title);

    const LevelBotResult result = LevelBot(*world).Play(400);
    ASSERT_TRUE(result.won) << result.ending;
    EXPECT_TRUE(Shown("ResultFrame"));
    EXPECT_EQ(TextIn("ResultMessage"), db->FindText("end.win")->content);
    EXPECT_TRUE(SavedLevel(first.id).value("isComplete", false)) << "the result is settled at once";
    for (const LevelSO* next : first.nextLevels)
        EXPECT_TRUE(SavedLevel(next->id).value("isAvailable", false));
    const int currency = Game().GetCurrentCurrencyVaule();
    EXPECT_EQ(SaveFile("player_data.json").value("currencyCount", -1), currency);

    Run(2.9f);
    EXPECT_EQ(Scene(), scenes::kLevel);
    Run(0.3f);
    ASSERT_EQ(Scene(), scenes::kStoryModeMap);
    ASSERT_NE(first.afterLevelDoneDialog, nullptr);
    EXPECT_EQ(Dialogs().currentDialogSO, first.afterLevelDoneDialog);
    ReadDialogToEnd();
    EXPECT_TRUE(SavedDialog(first.afterLevelDoneDialog->id).value("wasShowed", false));
    Frame();
    for (const LevelSO* next : first.nextLevels)
        EXPECT_TRUE(Interactable("Level_" + std::to_string(next->id)));
    Tap(node);
    EXPECT_EQ(Interactable("ConnectButton"), Game().IsInEasyMode())
        << "a won level is replayed only in easy mode";
}

}  // namespace
}  // namespace hb
