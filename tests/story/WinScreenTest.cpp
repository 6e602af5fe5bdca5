// The result dialog over a level: the message of the result in the player's language,
// a second's pause, a two-second bar, and the map of the mode being played.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "StorySceneFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/TextLocalizationSO.h"
#include "story/LevelStarsRow.h"
#include "story/StoryPanels.h"
#include "story/WinScreenController.h"

namespace hb {
namespace {

// Checks the result dialog in a small scene holding just a loader and the dialog, while the real
// map scenes come from the catalog the base fixture registers. A test sets mode and language, ends
// a level by raising its event or through the game manager, then looks up objects by name and
// compares what they show. Time advances by the frames a test runs, so pauses and bar positions
// are measured in simulated seconds. Loops reopen the scene for each case, so every case starts
// with a hidden dialog.
constexpr const char* kBench = "ResultBench";

class WinScreenTest : public test::StorySceneFixture {
protected:
    void SetUp() override {
        StorySceneFixture::SetUp();
        // Must follow the base SetUp, which creates the world and registers the catalog's scenes.
        // The builder captures nothing, so it can run again on each Open(kBench).
        world->Scenes().RegisterScene(kBench, [](World& w) {
            CreateLoader(w, ManagerTemplates::Game());
            StoryPanels::BuildResultDialog(w);
        });
        Open(kBench);
    }
    float Bar() const { return Named("ReturnBar").GetComponent<Slider>()->Value(); }
    // Looks the expected text up in the shipped content instead of repeating it here. A missing
    // key gives a marker string naming the key, so the comparison fails readably rather than
    // dereferencing null.
    std::string Text(const char* key, bool russian) const {
        const TextLocalizationSO* t = db->FindText(key);
        return t ? (russian ? t->contentRu : t->content) : std::string("<no text ") + key + ">";
    }
};

TEST_F(WinScreenTest, TheResultShowsInThePlayersLanguageAndReturnsToTheMapOfTheMode) {
    struct Case {
        GameMode mode;
        std::string_view event;
        const char* language;
        const char* textKey;
        std::string_view map;
    };
    // Story and StoryEasy share one map while Survival has its own; wins, defeats and both
    // languages are spread over the rows.
    const Case cases[] = {
        {GameMode::Story, events::kLevelCompleteWithWin, "EN", "end.win", scenes::kStoryModeMap},
        {GameMode::StoryEasy, events::kLevelCompleteWithLose, "RU", "end.lose", scenes::kStoryModeMap},
        {GameMode::Survival, events::kSurvivalLevelCompleteWithWin, "RU", "end.win", scenes::kSurvivalMap},
        {GameMode::Survival, events::kSurvivalLevelCompleteWithLose, "EN", "end.lose", scenes::kSurvivalMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.language);
        Open(kBench);
        // Mode and language are in place before the event, since the message and the destination
        // are expected to follow them.
        Game().SetGameModeForRun(c.mode);
        Game().SetPlayerLanguage(c.language);
        EXPECT_FALSE(Shown("ResultFrame")) << "hidden until the level ends";
        EventManager::TriggerEvent(c.event);
        EXPECT_TRUE(Shown("ResultFrame"));
        EXPECT_TRUE(Shown("ResultBlock")) << "the level under it takes no taps";
        EXPECT_EQ(TextIn("ResultMessage"), Text(c.textKey, std::string(c.language) == "RU"));

        // 49 frames of 0.02 s end just short of the one-second pause, so the bar must still be
        // exactly 0.
        Run(0.98f);
        EXPECT_EQ(Bar(), 0.0f) << "a second's pause first";
        Run(1.02f);  // 2 s after the result
        // One second into the two-second fill is 0.5; the tolerance covers a frame or so of 0.01
        // each.
        EXPECT_NEAR(Bar(), 0.5f, 0.03f);
        EXPECT_FLOAT_EQ(Named("ReturnBar").FindChild("Fill")->GetComponent<Image>()->FillAmount(), Bar())
            << "what the player sees fills with it";
        // Reaches 2.9 s, where the bar stands near 0.95; the six frames after it pass 3 s and load
        // the map.
        Run(0.9f);
        EXPECT_EQ(Scene(), kBench) << "the bar is not full yet";
        Run(0.12f);
        EXPECT_EQ(Scene(), c.map);
    }
}

TEST_F(WinScreenTest, TheResultSaysWhyTheLevelEndedInThePlayersLanguage) {
    struct Case {
        const char* language;
        // How the level ends: by forced damage equal to the virus's whole health, or by a direct
        // CompleteLevel with or without a cause.
        std::function<void(GameManager&)> end;
        const char* reasonKey;  // nullptr: no reason line
    };
    const Case cases[] = {
        {"EN", [](GameManager& g) { g.DealDamageToVirus(g.GetCurrentVirusHealth(), true); },
         "end.reasonDestroyed"},
        {"RU", [](GameManager& g) { g.CompleteLevel(false, LevelEndCause::AlertCountdown); },
         "end.reasonCountdown"},
        {"RU", [](GameManager& g) { g.CompleteLevel(false, LevelEndCause::PlayerLeft); }, "end.reasonLeft"},
        {"EN", [](GameManager& g) { g.CompleteLevel(true, LevelEndCause::CoreHacked); }, "end.reasonCore"},
        {"EN", [](GameManager& g) { g.CompleteLevel(false); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reasonKey ? c.reasonKey : "no cause");
        Open(kBench);
        Game().SetGameModeForRun(GameMode::StoryEasy);
        Game().SetPlayerLanguage(c.language);
        Game().StartStoryLevel(Game().GetLevelsListSO()->allGameLevels.at(3));
        c.end(Game());
        ASSERT_TRUE(Shown("ResultFrame"));
        // Without a cause the line must be empty, not left with a placeholder.
        EXPECT_EQ(TextIn("ResultReason"),
                  c.reasonKey ? Text(c.reasonKey, std::string(c.language) == "RU") : std::string());
    }
    // A cause noted in an earlier scene is not this level's.
    Open(kBench);
    EXPECT_EQ(Game().LastLevelEndCause(), LevelEndCause::Unknown);
}

// After a story win the stars of this game are lit and the ones the level did not have
// before are marked NEW; a defeat and a survival raid show no stars.
TEST_F(WinScreenTest, AStoryWinShowsTheStarsThisGameEarnedAndMarksTheNewOnes) {
    struct Case {
        const char* what;
        GameMode mode;
        bool win;
        LevelStars before;
        bool shown;
        // One character per star from Star0 to Star2: '*' is lit; in the next field 'N' is marked
        // new.
        const char* lit;
        const char* fresh;
    };
    const Case cases[] = {
        {"a first win", GameMode::Story, true, {}, true, "*..", "N.."},
        {"a win the level had", GameMode::StoryEasy, true, {true, true, false}, true, "*..", "..."},
        {"a defeat", GameMode::Story, false, {}, false, "", ""},
        {"a survival raid", GameMode::Survival, true, {}, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(kBench);
        LevelSO& level = *Game().GetLevelsListSO()->allGameLevels.at(3);
        // Set before the level starts and ends, so the win is compared with these stars. With
        // {true, true, false} the win lights only the first star and marks none new.
        level.stars = c.before;
        Game().SetGameModeForRun(c.mode);
        Game().StartStoryLevel(&level);
        if (c.mode == GameMode::Survival)
            EventManager::TriggerEvent(events::kSurvivalLevelCompleteWithWin);
        else
            Game().CompleteLevel(c.win);
        ASSERT_TRUE(Shown("ResultFrame"));
        Object& row = *Named("ResultFrame").FindChild("Stars");
        ASSERT_EQ(row.IsActiveInHierarchy(), c.shown);
        // A hidden row has no star states worth comparing, so the remaining checks are for wins
        // that show it.
        if (!c.shown) continue;
        std::string lit, fresh;
        for (const char* name : {"Star0", "Star1", "Star2"}) {
            Object& star = *row.FindChild(name);
            lit += star.GetComponent<Image>()->color == LevelStarsRow::kLit ? '*' : '.';
            fresh += star.FindChild("New")->IsActiveSelf() ? 'N' : '.';
        }
        EXPECT_EQ(lit, c.lit);
        EXPECT_EQ(fresh, c.fresh);
        // A win adds its star to those already held: {true, true, false} stays as it was, and an
        // empty set becomes {true, false, false}.
        EXPECT_EQ(level.stars, c.before.With({true, false, false}));
    }
}

TEST_F(WinScreenTest, LongFramesStillLeaveAfterThreeSecondsAndNoEarlier) {
    Game().SetGameModeForRun(GameMode::Story);
    EventManager::TriggerEvent(events::kLevelCompleteWithWin);
    float elapsed = 0.0f, barBefore = 0.0f;
    // The 10 s cap ends the loop if the scene never changes; the scene check below then fails.
    while (Scene() == kBench && elapsed < 10.0f) {
        // Read before the frame, because that frame may load the map and take the bar with it.
        barBefore = Bar();
        Frame(0.25f);
        elapsed += 0.25f;
    }
    EXPECT_EQ(Scene(), scenes::kStoryModeMap);
    EXPECT_GE(elapsed, 3.0f);
    EXPECT_LE(elapsed, 3.5f) << "the first frame at or after the full bar, plus the frame of the pause";
    EXPECT_LT(barBefore, 1.0f);
    // A 0.25 s frame adds 0.125 to a two-second bar, so the last reading before it fills is at
    // least 0.875.
    EXPECT_GE(barBefore, 0.85f);
}

}  // namespace
}  // namespace hb
