// The story map as a player uses it: which level nodes can be tapped, the selection and
// the connect button, the act pages, the mission e-mails, the dialogs on arrival, and
// the loading screen on the way into a level.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "StorySceneFixture.h"
#include "engine/Random.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/TextLocalizationSO.h"
#include "play/ConnectorController.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"
#include "story/ActWrapperController.h"
#include "story/LevelAccessController.h"
#include "story/LevelStarsRow.h"
#include "story/MapMessageController.h"
#include "story/StartLevelButton.h"
#include "support/GameStateSetup.h"

namespace hb {
namespace {

// Drives the map scene through taps, keys and frames and checks the controllers, the texts on
// screen and the save files. The usual path is to change a level or dialog record in memory, open
// the map again so that its controllers start from that record, and then act as the player. Some
// tests change a record or call a controller while the map is up, to check what must work without
// a new visit. The helpers find nodes by the name built from the level id, so a test needs only
// that id.
class StoryMapTest : public test::StorySceneFixture {
protected:
    // The managers come with the first map: the records then hold the fresh save files'
    // state, and a test changes them before it opens the map again.
    void SetUp() override {
        StorySceneFixture::SetUp();
        Open(scenes::kStoryModeMap);
        // Left unread, the welcome would open on each visit and take the taps meant for the map.
        if (DialogSO* welcome = db->Roles().welcomeDialog) welcome->wasShowed = true;
        // No mission e-mail in the way, unless a test asks for one.
        for (const MapMessageRole& m : db->Roles().mapMessages) m.dialog->wasShowed = true;
    }
    /// The map again (the welcome dialog already read, as on every visit after the first).
    void OpenMap() { Open(scenes::kStoryModeMap); }
    // Returns the database's own record, so a write through it is what the map sees. The id must
    // exist in the content, as the result of the lookup is dereferenced unchecked.
    LevelSO& Level(int id) const { return *db->FindLevel(id); }
    static std::string NodeName(int id) { return "Level_" + std::to_string(id); }
    // Every connector has to be enabled. A node without connectors counts as dark, so an empty
    // list cannot pass for a lit path.
    bool Lit(const LevelAccessController& node) const {
        if (node.connectorObjects.empty()) return false;
        for (const Ref<Object>& c : node.connectorObjects)
            if (!c->GetComponent<ConnectorController>()->isEnabled) return false;
        return true;
    }
    LevelAccessController& Access(int id) const {
        return *Named(NodeName(id)).GetComponent<LevelAccessController>();
    }
    // Relies on the highlight image being the node's first child. A fill of 1 marks the selected
    // level, 0 the others.
    float Highlight(int id) const {
        return Named(NodeName(id)).GetChildren().front()->GetComponent<Image>()->FillAmount();
    }
    ActWrapperController& Acts() const { return *Named("ActWrapper").GetComponent<ActWrapperController>(); }
};

TEST_F(StoryMapTest, OnlyAvailableLevelsCanBeTappedAndABlockedOneStaysDarkEvenWhenUnlocked) {
    Level(0).isAvailable = true;
    Level(1).isAvailable = true;
    Level(4).isAvailable = true;
    Level(4).blockedForThisRun = true;  // another level of this run closed it
    OpenMap();
    EXPECT_TRUE(Interactable(NodeName(1)));
    EXPECT_TRUE(Lit(Access(1))) << "the way to an open level is lit";
    EXPECT_FALSE(Interactable(NodeName(2)));
    EXPECT_FALSE(Lit(Access(2)));
    EXPECT_FALSE(Interactable(NodeName(4)));
    EXPECT_FALSE(Lit(Access(4))) << "a blocked level's connectors stay dark";
    EXPECT_TRUE(Named(NodeName(4)).FindChild("Blocked")->IsActiveSelf());

    const Vec2 restAt = Named(NodeName(2)).GetComponent<UiRect>()->position;
    // The two levels refuse for different reasons, 2 because it is not available and 4 because it
    // is blocked in spite of being available, yet both must answer the tap alike.
    for (int id : {2, 4}) {
        Tap(NodeName(id));
        EXPECT_EQ(Game().GetSelectedLevel(), nullptr) << id;
        EXPECT_EQ(TextIn("LevelTitle"), "");
        EXPECT_EQ(Access(id).RefusedTaps(), 1) << "a refused tap still answers: " << id;
        EXPECT_TRUE(Access(id).IsShowingRefusal()) << id;
    }
    // The extra tenth of a second carries the run past the end of the shake, so the position below
    // is the final one.
    Run(LevelAccessController::kRefusalSeconds + 0.1f);
    EXPECT_FALSE(Access(2).IsShowingRefusal());
    EXPECT_EQ(Named(NodeName(2)).GetComponent<UiRect>()->position, restAt) << "the shake puts the node back";
    EXPECT_FALSE(Interactable(NodeName(2))) << "and its locked look";
    Tap(NodeName(1));
    EXPECT_EQ(Access(1).RefusedTaps(), 0);
    EXPECT_EQ(Game().GetSelectedLevel(), &Level(1));
    EXPECT_EQ(TextIn("LevelTitle"), Level(1).title);
    EXPECT_EQ(TextIn("LevelDescription"), Level(1).description);
    EXPECT_EQ(Highlight(1), 1.0f);
    EXPECT_EQ(Highlight(0), 0.0f);

    // A level opened while the map is up (by a dialog or an e-mail) lights up at once.
    Game().UnlockLevel(&Level(2));
    // One frame is enough for the nodes to follow the record; the map is not opened again.
    Frame();
    EXPECT_TRUE(Interactable(NodeName(2)));
    EXPECT_TRUE(Lit(Access(2)));
    Game().UnlockLevel(&Level(4));
    Frame();
    EXPECT_FALSE(Interactable(NodeName(4))) << "unlocking does not lift a block for this run";
}

// Each level's best stars over its node once it has any; the selected level's three in
// the information panel with the words of their goals, dim until earned, in the player's
// language; a star earned while the map is up shows at once.
TEST_F(StoryMapTest, StarsShowOnTheLevelsNodesAndWithTheirGoalsInTheInformationPanel) {
    auto lit = [](const Object& row) {
        std::string look;
        for (const char* star : {"Star0", "Star1", "Star2"})
            look += row.FindChild(star)->GetComponent<Image>()->color == LevelStarsRow::kLit ? '*' : '.';
        return look;
    };
    auto nodeStars = [&](int id) -> Object& { return *Named(NodeName(id)).FindChild("Stars"); };
    Level(1).isAvailable = true;
    Level(3).isComplete = true;
    Level(3).stars = {true, false, true};
    ASSERT_EQ(ThirdStarGoalOf(Level(1)), ThirdStarGoal::Stashes);
    ASSERT_EQ(ThirdStarGoalOf(Level(3)), ThirdStarGoal::Health);
    OpenMap();
    EXPECT_TRUE(nodeStars(3).FindChild("Star0")->IsActiveInHierarchy());
    EXPECT_EQ(lit(nodeStars(3)), "*.*");
    EXPECT_FALSE(nodeStars(1).FindChild("Star0")->IsActiveInHierarchy()) << "no star yet: no row";
    EXPECT_FALSE(Named("InfoPanel").FindChild("Stars")->IsActiveSelf()) << "no level selected";

    struct Case {
        const char* language;
        const char* goal;
    };
    for (const Case& c : {Case{"EN", "map.starStashes"}, Case{"RU", "map.starStashes"}}) {
        SCOPED_TRACE(c.language);
        Game().SetPlayerLanguage(c.language);
        OpenMap();
        Tap(NodeName(1));
        Object& panel = *Named("InfoPanel").FindChild("Stars");
        ASSERT_TRUE(panel.IsActiveInHierarchy()) << "a level without stars still shows what they ask";
        EXPECT_EQ(lit(panel), "...");
        const bool ru = std::string(c.language) == "RU";
        const char* keys[] = {"map.starWon", "map.starNoAlert", c.goal};
        for (int i = 0; i < 3; ++i) {
            const TextLocalizationSO* t = db->FindText(keys[i]);
            ASSERT_NE(t, nullptr) << keys[i];
            EXPECT_EQ(
                panel.FindChild("Star" + std::to_string(i))->FindChild("Label")->GetComponent<Text>()->text,
                ru ? t->contentRu : t->content);
        }
    }
    Game().StartStoryLevel(&Level(1));  // a win arrives while the map is up (a dialog's, a test's)
    Game().CompleteLevel(true);
    Frame();
    EXPECT_TRUE(nodeStars(1).FindChild("Star0")->IsActiveInHierarchy());
    EXPECT_EQ(lit(nodeStars(1)), "*..") << "no tally outside a level: the win's star only";
    EXPECT_EQ(lit(*Named("InfoPanel").FindChild("Stars")), "*..");
}

TEST_F(StoryMapTest, TheConnectButtonReplaysCompletedLevelsOnlyInEasyMode) {
    struct Case {
        GameMode mode;
        bool complete;
        bool connectable;
    };
    // Only a completed level in the normal story mode is refused. The easy mode with an open level
    // is there to show that the mode adds replays and takes nothing away.
    for (const Case& c : {Case{GameMode::Story, false, true}, Case{GameMode::Story, true, false},
                          Case{GameMode::StoryEasy, true, true}, Case{GameMode::StoryEasy, false, true}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.complete ? " complete" : " open"));
        Level(3).isAvailable = true;
        Level(3).isComplete = c.complete;
        // A new visit starts without a selection, so the level picked in the previous case cannot
        // enable the button.
        OpenMap();
        // Set once the map is up, so the button has to follow the mode as it is now and not one
        // read while the scene was opening.
        Game().SetGameModeForRun(c.mode);
        EXPECT_FALSE(Interactable("ConnectButton")) << "nothing selected yet";
        Tap(NodeName(3));
        EXPECT_EQ(Interactable("ConnectButton"), c.connectable);
    }
}

TEST_F(StoryMapTest, NoLevelOfAnActCoversAnotherOrItsCaption) {
    // A long act snakes over three bands: a lone level must not sit on the alternatives of
    // a step in the next band, nor on their captions (a caption hangs about 60 below a node, 112 tall).
    OpenMap();
    const auto& levels = Game().GetLevelsListSO()->allGameLevels;
    for (const LevelSO* a : levels)
        for (const LevelSO* b : levels) {
            if (a->id >= b->id || a->actId != b->actId) continue;
            const Vec2 p = Named(NodeName(a->id)).GetComponent<UiRect>()->position;
            const Vec2 q = Named(NodeName(b->id)).GetComponent<UiRect>()->position;
            const bool apart = std::abs(p.x - q.x) >= 200.0f || std::abs(p.y - q.y) >= 145.0f;
            EXPECT_TRUE(apart) << a->title << " at (" << p.x << ", " << p.y << ") and " << b->title << " at ("
                               << q.x << ", " << q.y << ")";
        }
}

TEST_F(StoryMapTest, ActPagesStayInBoundsAndSlideAPageASecond) {
    OpenMap();
    ASSERT_EQ(Acts().currentPage, 1) << "the current level is in act 1";
    Frame();
    EXPECT_FALSE(Interactable("PrevPage")) << "no act before the first: the arrow shows disabled";
    EXPECT_TRUE(Interactable("NextPage"));
    // The tap on the disabled arrow must change neither the page number nor start a slide that
    // would have to be undone.
    Tap("PrevPage");
    EXPECT_EQ(Acts().currentPage, 1);
    EXPECT_EQ(Acts().RunningSlides(), 0) << "nothing moves past the first page";

    Tap("NextPage");
    EXPECT_EQ(Acts().currentPage, 2);
    // At 1920 units a second, 0.96 s covers about 1843 units, which lies between the two bounds.
    Run(0.96f);
    EXPECT_GT(Acts().Position().x, -1920.0f);
    EXPECT_LT(Acts().Position().x, -1800.0f) << "1920 units a second";
    Run(0.1f);
    // By now 1.06 s have passed, which would be about 2035 units at full speed. The slide has to
    // stop on the page's exact place and not run past it.
    EXPECT_EQ(Acts().Position().x, -1920.0f);
    EXPECT_EQ(Acts().RunningSlides(), 0);

    Tap("NextPage");
    Run(1.1f);
    EXPECT_EQ(Acts().currentPage, 3);
    // Page 3 lies two widths to the left: 2 times 1920 is 3840.
    EXPECT_EQ(Acts().Position().x, -3840.0f);
    EXPECT_FALSE(Interactable("NextPage"));
    EXPECT_TRUE(Interactable("PrevPage"));
    Tap("NextPage");
    EXPECT_EQ(Acts().currentPage, 3);
    EXPECT_EQ(Acts().RunningSlides(), 0);

    // Two pages at once take two seconds.
    Acts().StartCoroutine(Acts().move(Acts().Position(), {0.0f, 0.0f}, true));
    // The way from -3840 to 0 is two widths. After 1.9 s about 3648 units are done and some 192
    // are left, just inside the margin of 200.
    Run(1.9f);
    EXPECT_GT(Acts().Position().x, 0.0f - 200.0f);
    EXPECT_LT(Acts().Position().x, 0.0f);
    Run(0.2f);
    EXPECT_EQ(Acts().Position().x, 0.0f);
}

TEST_F(StoryMapTest, ReturnSpaceAndEscapeActAsTheTapOnAnOpenDialogAndTheClosingKeyLeavesTheMapAlone) {
    OpenMap();
    DialogSO dialog;
    dialog.id = 9002;
    dialog.title = "keys";
    MessageSO first, second;
    first.content = "First.";
    second.content = "Second.";
    dialog.messages = {first, second};
    Dialogs().ConfigureDialogPanel(&dialog);
    auto press = [this](Key key) {
        world->GetInput().SetKeyDown(key);
        Frame();
        world->GetInput().SetKeyUp(key);
        Frame();
    };
    press(Key::Return);  // completes the first message
    EXPECT_EQ(DialogText(), "First.");
    EXPECT_EQ(Dialogs().messageIndex, 0);
    press(Key::Space);  // the next message
    EXPECT_EQ(Dialogs().messageIndex, 1);
    press(Key::Escape);  // completes it
    EXPECT_EQ(DialogText(), "Second.");
    press(Key::Escape);  // read: the dialog closes
    EXPECT_FALSE(Dialogs().IsDialogOpen());
    Run(0.2f);
    EXPECT_EQ(Scene(), scenes::kStoryModeMap)
        << "the Escape that closed the dialog is not also the map's Back";
    press(Key::Escape);
    Run(0.2f);
    EXPECT_EQ(Scene(), scenes::kMainMenu) << "a later Escape leaves the map";
}

TEST_F(StoryMapTest, TheMapOpensOnTheActOfTheLevelPlayedLast) {
    // The position follows from the page as -1920 times (page - 1): page 2 gives -1920, page 3
    // gives -3840. Level 3 comes last, so the map also has to return to 0 after a later act.
    for (const auto& [id, page, x] :
         {std::tuple{10, 2, -1920.0f}, std::tuple{20, 3, -3840.0f}, std::tuple{3, 1, 0.0f}}) {
        Game().setCurrentLevel(&Level(id));
        OpenMap();
        EXPECT_EQ(Acts().currentPage, page) << id;
        // Checked right after opening, with no time run for a slide: the map has to start on the
        // page and not travel to it.
        EXPECT_EQ(Acts().Position().x, x) << id;
    }
}

TEST_F(StoryMapTest, AMissionEMailOpensOnItsConditionAndItsAcceptButtonUnlocksTheLevelForGood) {
    ASSERT_FALSE(db->Roles().mapMessages.empty());
    const MapMessageRole& mail = db->Roles().mapMessages.front();
    // The test needs an e-mail that waits for a level to be completed, not one that is due from
    // the beginning.
    ASSERT_FALSE(mail.isOnInitial);
    const std::string name = "MapMessage_" + std::to_string(mail.dialog->id);
    // SetUp marked all mission e-mails as read, so this one is made unread again.
    mail.dialog->wasShowed = false;
    OpenMap();
    EXPECT_FALSE(Shown("Blocker")) << "the condition level is not complete yet";

    mail.levelCondition->isComplete = true;
    OpenMap();
    Object& root = Named(name);
    // Looked up under this e-mail's own root, so that the parts of another e-mail cannot be taken
    // for its own.
    Object& blocker = *root.FindChild("Blocker");
    Object& panel = *root.FindChild("EmailPanel");
    EXPECT_TRUE(blocker.IsActiveSelf());
    EXPECT_EQ(panel.GetComponent<Animator>()->LastTrigger(), "Open");
    const std::string title = panel.FindChild("EmailTitle")->GetComponent<Text>()->text;
    EXPECT_EQ(title, mail.dialog->messages.front().title);
    Run(0.5f);
    Tap(*panel.FindChild("AcceptButton"));
    EXPECT_FALSE(blocker.IsActiveSelf());
    EXPECT_EQ(panel.GetComponent<Animator>()->LastTrigger(), "Close");
    EXPECT_TRUE(mail.levelToUnlock->isAvailable);
    // The record and the file are both checked, since the unlock has to outlast the running game.
    EXPECT_TRUE(SavedLevel(mail.levelToUnlock->id).value("isAvailable", false));
    EXPECT_TRUE(SavedDialog(mail.dialog->id).value("wasShowed", false));
    OpenMap();
    // The condition level is still complete on this visit, so it is the read flag that keeps the
    // e-mail closed.
    EXPECT_FALSE(Named(name).FindChild("Blocker")->IsActiveSelf())
        << "an accepted mission does not come back";
}

TEST_F(StoryMapTest, AfterAWinItsDialogComesFirstAndTheMissionEMailOpensOnlyOnceItIsRead) {
    const MapMessageRole& mail = db->Roles().mapMessages.front();
    LevelSO& won = *mail.levelCondition;  // Kestrel: its own dialog, then its e-mail
    ASSERT_NE(won.afterLevelDoneDialog, nullptr);
    won.afterLevelDoneDialog->wasShowed = false;
    mail.dialog->wasShowed = false;
    won.isAvailable = won.isComplete = true;
    Game().setCurrentLevel(&won);
    OpenMap();
    Object& blocker = *Named("MapMessage_" + std::to_string(mail.dialog->id)).FindChild("Blocker");
    ASSERT_EQ(Dialogs().currentDialogSO, won.afterLevelDoneDialog);
    Run(1.0f);
    EXPECT_FALSE(blocker.IsActiveSelf()) << "the e-mail waits under the open dialog";
    ReadDialogToEnd();
    Frame();
    EXPECT_TRUE(blocker.IsActiveSelf());
}

TEST_F(StoryMapTest, EMailConditionsFollowTheirKindAndTheirLevel) {
    OpenMap();
    // The real controller of the map is pointed at local records and asked directly, so each case
    // needs no new visit and leaves the content's own dialog and level as they are.
    MapMessageController& controller =
        *Find(("MapMessage_" + std::to_string(db->Roles().mapMessages.front().dialog->id)))
             ->GetComponent<MapMessageController>();
    DialogSO mail;
    LevelSO condition;
    controller.dialog = &mail;
    controller.levelCondition = &condition;
    struct Case {
        DialogType type;
        bool shown, onInitial, conditionComplete, opens;
    };
    // An unread single e-mail opens when exactly one of onInitial and conditionComplete is true:
    // an initial one until the level is done, any other once it is done. The last two rows meet
    // that condition and stay closed, one for its multiple type, the other because it was already
    // shown.
    const Case cases[] = {
        {DialogType::single, false, true, false, true},    {DialogType::single, false, true, true, false},
        {DialogType::single, false, false, true, true},    {DialogType::single, false, false, false, false},
        {DialogType::multiple, false, false, true, false}, {DialogType::single, true, false, true, false},
    };
    for (const Case& c : cases) {
        mail.dialogType = c.type;
        mail.wasShowed = c.shown;
        controller.isOnInitial = c.onInitial;
        condition.isComplete = c.conditionComplete;
        EXPECT_EQ(controller.ShouldOpen(), c.opens)
            << static_cast<int>(c.type) << c.shown << c.onInitial << c.conditionComplete;
    }
}

TEST_F(StoryMapTest, AfterALevelItsDialogComesFirstThenOneThroughDialogOnEveryLaterVisit) {
    LevelSO& level = Level(3);
    ASSERT_NE(level.afterLevelDoneDialog, nullptr);
    // With fewer than two there would be no choice to observe in the visits below.
    ASSERT_GE(level.afterLevelDoneThroughDialogs.size(), 2u);
    level.isAvailable = level.isComplete = true;
    Game().setCurrentLevel(&level);
    OpenMap();
    EXPECT_EQ(Dialogs().currentDialogSO, level.afterLevelDoneDialog);
    ReadDialogToEnd();
    EXPECT_TRUE(level.afterLevelDoneDialog->wasShowed);

    std::set<DialogSO*> seen;
    // The fixed seed makes the twelve picks the same in each run, so the check that all dialogs
    // came up does not depend on luck.
    Random::Seed(7);
    for (int visit = 0; visit < 12; ++visit) {
        OpenMap();
        DialogSO* shown = Dialogs().currentDialogSO;
        ASSERT_NE(shown, nullptr) << "a through dialog on every later visit";
        EXPECT_NE(shown, level.afterLevelDoneDialog);
        seen.insert(shown);
        ReadDialogToEnd();
    }
    const std::set<DialogSO*> all(level.afterLevelDoneThroughDialogs.begin(),
                                  level.afterLevelDoneThroughDialogs.end());
    // Equal sets say two things: no through dialog was left out, and nothing from outside the list
    // was shown.
    EXPECT_EQ(seen, all) << "each through dialog comes up, whether shown before or not";

    // With a single dialog left, every visit has to show that one again, although it has been read
    // before.
    level.afterLevelDoneThroughDialogs.resize(1);
    for (int visit = 0; visit < 3; ++visit) {
        OpenMap();
        EXPECT_EQ(Dialogs().currentDialogSO, level.afterLevelDoneThroughDialogs.front());
        ReadDialogToEnd();
    }
}

TEST_F(StoryMapTest, ConnectShowsTheLoadingScreenFullAtNinetyPercentThenTheLevelWithItsTitle) {
    Level(0).isAvailable = true;
    OpenMap();
    Game().SetPlayerLanguage("RU");
    Tap(NodeName(0));
    EXPECT_EQ(TextIn("LevelTitle"), Level(0).titleRU);
    Tap("ConnectButton");
    EXPECT_EQ(Game().getCurrentLevel(), &Level(0));
    EXPECT_TRUE(Shown("LoadingScreen"));
    auto* start = Named("ConnectButton").GetComponent<StartLevelButton>();
    ASSERT_TRUE(start->Operation());
    EXPECT_FLOAT_EQ(start->Operation()->progress, 0.9f) << "loaded, waiting to be shown";
    start->Operation()->allowSceneActivation = false;  // hold it there, as a slow device would
    Frame();
    EXPECT_EQ(Named("LoadingSlider").GetComponent<Slider>()->Value(), 1.0f) << "full at 0.9";
    EXPECT_EQ(Scene(), scenes::kStoryModeMap);
    start->Operation()->allowSceneActivation = true;
    Frame();
    EXPECT_EQ(Scene(), scenes::kLevel);
    Frame();
    EXPECT_EQ(TextIn("LevelTitleText"), Level(0).titleRU)
        << "the title in the player's language, as on the map";
}

TEST_F(StoryMapTest, AKeyboardPlayerPicksALevelAndConnectsWithTabAndReturn) {
    Level(0).isAvailable = true;
    OpenMap();
    auto press = [this](Key key) {
        world->GetInput().SetKeyDown(key);
        Frame();
        world->GetInput().SetKeyUp(key);
        Frame();
    };
    // Tab until the focus is on `name` (the map has a dozen buttons at most).
    auto tabTo = [&](const char* name) {
        // The limit ends the search when the focus never gets there, and 30 presses go around a
        // dozen buttons more than twice. If the focus is already on the button, no key is pressed.
        for (int i = 0; i < 30 && world->GetInput().KeyFocus() != &Named(name); ++i) press(Key::Tab);
        // Compared once more because the loop can also end by running out of presses.
        return world->GetInput().KeyFocus() == &Named(name);
    };
    ASSERT_TRUE(tabTo(NodeName(0).c_str())) << "the open level is in the keyboard's reach";
    press(Key::Return);
    EXPECT_EQ(Game().GetSelectedLevel(), &Level(0));
    ASSERT_TRUE(tabTo("ConnectButton"));
    press(Key::Return);
    EXPECT_EQ(Game().getCurrentLevel(), &Level(0));
    Run(0.2f);
    EXPECT_EQ(Scene(), scenes::kLevel);
}

TEST_F(StoryMapTest, TheLastDialogOfAFinishedStoryClosesIntoTheBlackoutOnTheMap) {
    OpenMap();
    // The panel starts hidden, so seeing it at the end can only come from what happens in between.
    EXPECT_FALSE(Shown("BlackoutPanel"));
    // The last level was won: no level follows it.
    ASSERT_TRUE(test::FinishStory(Game()));
    DialogSO* last = db->FindDialog(2);
    // The dialog is made unread and opened by hand, so the test does not depend on which dialog
    // the map would pick on arrival.
    last->wasShowed = false;
    Dialogs().ConfigureDialogPanel(last);
    ReadDialogToEnd();
    EXPECT_TRUE(Shown("BlackoutPanel"));
}

TEST_F(StoryMapTest, EachEndingClosesOnTheWordsOfTheLastLevelWon) {
    // Two last networks, two endings: the blackout says the words of the one that was won,
    // and a last level without words of its own keeps the usual farewell.
    std::vector<LevelSO*> endings;
    for (LevelSO* level : Game().GetLevelsListSO()->allGameLevels)
        if (level->nextLevels.empty()) endings.push_back(level);
    ASSERT_GE(endings.size(), 2u);
    LevelSO wordless;
    endings.push_back(&wordless);
    for (LevelSO* ending : endings) {
        SCOPED_TRACE(ending->title);
        OpenMap();
        Game().setCurrentLevel(ending);
        Game().UnlockNextLevels();
        ASSERT_TRUE(Game().GetIsGameFinished());
        DialogSO* last = db->FindDialog(2);
        last->wasShowed = false;
        Dialogs().ConfigureDialogPanel(last);
        ReadDialogToEnd();
        ASSERT_TRUE(Shown("BlackoutPanel"));
        const Object* words = &Named("BlackoutText");
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->GetComponent<Text>()->text, ending->blackoutText.empty()
                                                         ? InterfaceTexts::Say(texts::kLevelTerminated)
                                                         : ending->blackoutText);
    }
    EXPECT_NE(endings[0]->blackoutText, endings[1]->blackoutText);
}

TEST_F(StoryMapTest, TheTopBarLeadsToTheMainMenuAndToTheUpgrades) {
    for (const auto& [button, scene] :
         {std::pair{"BackButton", scenes::kMainMenu}, std::pair{"UpgradesButton", scenes::kUpgrades}}) {
        // Each button leaves the map, so the next one needs a new visit.
        OpenMap();
        Tap(button);
        Frame();
        EXPECT_EQ(Scene(), scene) << button;
    }
}

}  // namespace
}  // namespace hb
