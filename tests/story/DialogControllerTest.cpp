// The dialog panel as a player meets it: opened through the dialog interface, typed out
// by the typewriter, moved on by taps on the panel, and finished with its unlocks and
// reward written to the save files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StorySceneFixture.h"
#include "core/DialogPresenter.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Image.h"
#include "persistence/DialogSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/PersistanceHelper.h"
#include "scenes/ManagerTemplates.h"
#include "story/EmailTextsController.h"
#include "story/MessageAuthorAvatarController.h"
#include "story/StoryPanels.h"
#include "support/GameStateSetup.h"

namespace hb {
namespace {

// Plays dialogs in a small scene of this name that holds the managers and the dialog panel. Tests
// open a dialog through the current DialogPresenter, tap DialogShade, and read the outcome from
// the controller, the save files, the log or recorded events. A tap has two meanings: while a text
// is being typed, or waits to be, it completes the text; once the text is complete, it moves to
// the next message or ends the dialog. That is why taps come in pairs, one pair for each message.
// Reopening starts again at the first message, so one dialog object can be changed and reused
// within a test.
constexpr const char* kBench = "DialogBench";

// Leaves the message's titles at their defaults; a test that needs them sets them afterwards.
MessageSO Message(std::string en, std::string ru, MessageSO::Character author = MessageSO::Character::anni) {
    MessageSO m;
    m.content = std::move(en);
    m.contentRu = std::move(ru);
    m.author = author;
    return m;
}

class DialogTest : public test::StorySceneFixture {
protected:
    // The panel is given a pointer to this object, not a copy, so it has to outlive the panel's
    // use of it.
    DialogSO dialog;

    void SetUp() override {
        // Comes first because it provides the world in which the scene is registered.
        StorySceneFixture::SetUp();
        world->Scenes().RegisterScene(kBench, [](World& w) {
            CreateLoader(w, ManagerTemplates::Game());
            StoryPanels::BuildDialogPanel(w);
        });
        Open(kBench);
        dialog.id = 9001;
        dialog.title = "bench";
        dialog.messages = {Message("Hello", "Привет"),
                           Message("Second one.", "Второе.", MessageSO::Character::jeeves)};
    }
    // A failed assertion returns from this helper alone and the test goes on, so a missing
    // presenter shows up as further failures after the first.
    void OpenDialog(DialogSO& d) {
        DialogPresenter* presenter = DialogPresenter::Current();
        ASSERT_NE(presenter, nullptr) << "the panel registers itself with its scene";
        presenter->ConfigureDialogPanel(&d);
    }
    bool Writing() const {
        return Named(DialogController::kObjectName).GetComponent<UITextTypeWriter>()->IsTextWriting();
    }
    /// Frames of 0.02 s until the typewriter is done; how many it took.
    int FramesUntilWritten(int limit = 1000) {
        // The limit, 20 s of game time by default, keeps a typewriter that doesn't finish from
        // hanging the test; the count then returned is far from any expected one.
        int n = 0;
        while (Writing() && n < limit) {
            Frame(0.02f);
            ++n;
        }
        return n;
    }
};

TEST_F(DialogTest, TheFirstMessageWaitsThenTypesOneUnitPerStepAndATapOnlyCompletesIt) {
    OpenDialog(dialog);
    EXPECT_TRUE(Dialogs().IsDialogOpen());
    // Stops two frames of 0.02 s short of the wait's end, so the text must still be empty.
    Run(1.46f);
    EXPECT_EQ(DialogText(), "") << "the opening wait of 1.5 s shows nothing";
    EXPECT_TRUE(Writing());
    // 1.5 s, then five letters at 0.02 s each, then one frame.
    const int frames = FramesUntilWritten();
    // The 2 is the 0.04 s left of the opening wait. One frame either way allows for rounding in
    // the summed frame times.
    EXPECT_NEAR(frames, 2 + 5 + 1, 1);
    EXPECT_EQ(DialogText(), "Hello");

    // Reopened: a tap inside the opening wait shows the whole text and stays on it.
    OpenDialog(dialog);
    Run(0.5f);
    Tap("DialogShade");
    EXPECT_EQ(DialogText(), "Hello");
    EXPECT_FALSE(Writing());
    // The first tap was used up by completing the text, so the index has not moved.
    EXPECT_EQ(Dialogs().messageIndex, 0);
    // The next tap moves on, and a later message has no opening wait.
    Tap("DialogShade");
    EXPECT_EQ(Dialogs().messageIndex, 1);
    // One step of typing is enough to tell: if the opening wait applied here too, the text would
    // still be empty.
    Frame(0.02f);
    EXPECT_FALSE(DialogText().empty()) << "typing starts at once: " << DialogText();
    Tap("DialogShade");  // mid-typing: completes
    EXPECT_EQ(DialogText(), "Second one.");
    EXPECT_TRUE(Dialogs().IsDialogOpen());
    // The second message's author, jeeves, appears under the system defender's picture.
    EXPECT_EQ(Named("Avatar").GetComponent<Image>()->sprite.id, "avatar_systemDefender");
}

TEST_F(DialogTest, TypingTimeCountsSixteenBitUnits) {
    struct Case {
        const char* text;
        std::size_t units;
    };
    // The emoji is four bytes in UTF-8 but a surrogate pair in UTF-16, so the third case counts 1
    // + 2 + 1 = 4. Its literal is split before the b because b is a hex digit and would otherwise
    // be read as part of the last escape.
    for (const Case& c : {Case{"abc", 3}, Case{"Привет", 6},
                          Case{"a\xF0\x9F\x98\x80"
                               "b",
                               4},
                          Case{"", 0}})
        EXPECT_EQ(UITextTypeWriter::Utf16Units(c.text), c.units) << c.text;

    // Cyrillic letters are two bytes but one unit: they type as fast as Latin ones; a
    // character outside the basic plane costs two steps.
    auto framesFor = [this](const std::string& text) {
        // The first message is a throwaway that takes the opening wait with it. Both languages get
        // the same text, so the player's language can't affect the count.
        dialog.messages = {Message("x", "x"), Message(text, text)};
        OpenDialog(dialog);
        Tap("DialogShade");
        Tap("DialogShade");  // now on the second message, typing without the wait
        return FramesUntilWritten();
    };
    // Six units are the yardstick. The Cyrillic word and the three emoji take twelve bytes each,
    // so typing by bytes would need about twice the frames.
    const int latin = framesFor("abcdef");
    EXPECT_EQ(framesFor("абвгде"), latin);
    EXPECT_EQ(framesFor("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), latin)
        << "three emoji are six units";
    // The finished text is compared as well, since stepping by half a character must not leave a
    // broken one behind.
    EXPECT_EQ(DialogText(), "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80");
}

TEST_F(DialogTest, FinishingADialogMarksItShownUnlocksInListOrderAndCloses) {
    LevelSO* actTwo = db->FindLevel(10);
    LevelSO* actOne = db->FindLevel(3);
    // Checked before use, because both pointers go into the dialog's unlock list.
    ASSERT_TRUE(actTwo && actOne);
    // Taken from the database and not built here, because the result is read back from the save
    // files under this id.
    DialogSO& saved = *db->FindDialog(2);  // a dialog of the save file
    saved.messages = {Message("One message.", "Одно сообщение.")};
    // The level of the later act is listed first. If each unlock simply overwrote the available
    // act, level 3 would set it back, and the expected 2 at the end would fail.
    saved.levelsToUnlockOnFinish = {actTwo, actOne};
    // Cleared so that a true value in the file can only come from finishing the dialog here.
    saved.wasShowed = false;
    OpenDialog(saved);
    Tap("DialogShade");  // completes the text
    // The first tap must not end the dialog, even though no further message follows.
    EXPECT_TRUE(Dialogs().IsDialogOpen());
    Tap("DialogShade");  // the one message is read: the dialog ends
    EXPECT_FALSE(Dialogs().IsDialogOpen());
    // Checks the panel object too, so a dialog that is closed for the controller but still active
    // on screen would fail.
    EXPECT_FALSE(Named("DialogPanel").IsActiveSelf());
    EXPECT_TRUE(SavedDialog(2).value("wasShowed", false));
    for (int id : {10, 3}) {
        EXPECT_TRUE(SavedLevel(id).value("isAvailable", false)) << id;
        EXPECT_TRUE(SavedLevel(id).value("isUnlocked", false)) << id;
    }
    EXPECT_EQ(Game().getAvailableAct(), 2) << "an act once reached stays reached";
}

TEST_F(DialogTest, RewardsArePaidByKindAndACurrencyRewardOfNothingPaysNothing) {
    struct Case {
        DialogRewardType type;
        int value;
        // These are gains, not totals: the same game runs through all the cases and earlier
        // rewards stay with it.
        int currency, health, power, complexity;  // what the player record gains
        bool playerFileWritten;
    };
    const Case cases[] = {
        {DialogRewardType::currency, 0, 0, 0, 0, 0, false},
        {DialogRewardType::currency, 40, 40, 0, 0, 0, true},
        {DialogRewardType::health, 0, 0, 0, 0, 0, true},  // still saved, the virus recomputed
        {DialogRewardType::health, 2, 0, 2, 0, 0, true},
        {DialogRewardType::power, 1, 0, 0, 1, 0, true},
        {DialogRewardType::complexity, 3, 0, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.value));
        GameManager& gm = Game();
        // Read anew in each round, because the previous rewards have already raised these numbers.
        const int currency = gm.GetCurrentCurrencyVaule();
        const PermanentBonuses before = gm.GetPermanentBonuses();
        const int maxHealth = gm.GetMaxVirusHealth();
        // With a virus at full health the check for healing would pass even if nothing had been
        // recomputed.
        test::WoundVirusTo(gm, 1);  // a recompute heals fully
        // Removed so that the file's existence after the dialog proves that this case wrote it.
        std::filesystem::remove(folders.Data() / PersistanceHelper::playerDataFileName);
        dialog.messages = {Message("Reward.", "Награда.")};
        dialog.rewardType = c.type;
        dialog.rewardValue = c.value;
        OpenDialog(dialog);
        Tap("DialogShade");
        Tap("DialogShade");
        ASSERT_FALSE(Dialogs().IsDialogOpen());
        const PermanentBonuses after = gm.GetPermanentBonuses();
        EXPECT_EQ(gm.GetCurrentCurrencyVaule() - currency, c.currency);
        EXPECT_EQ(after.health - before.health, c.health);
        EXPECT_EQ(after.power - before.power, c.power);
        EXPECT_EQ(after.complexity - before.complexity, c.complexity);
        EXPECT_EQ(folders.HasSaveFile(PersistanceHelper::playerDataFileName), c.playerFileWritten);
        if (c.type != DialogRewardType::currency) {
            // One point of health bonus is one point of maximum health, and power and complexity
            // leave the maximum alone. With a reward of 2, a virus wounded to 1 ends at the old
            // maximum plus 2.
            EXPECT_EQ(gm.GetMaxVirusHealth(), maxHealth + c.health);
            EXPECT_EQ(gm.GetCurrentVirusHealth(), gm.GetMaxVirusHealth()) << "recomputed";
            const PlayerInfoDTO file = test::ReadPlayerFile(folders);
            // The file holds the accumulated bonuses, so it is compared with the totals and not
            // with this case's gain.
            EXPECT_EQ(file.independentHealthBonus, after.health);
            EXPECT_EQ(file.independentPowerBonus, after.power);
            EXPECT_EQ(file.independentComplexityBonus, after.complexity);
        } else if (c.playerFileWritten) {
            EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, gm.GetCurrentCurrencyVaule());
        }
    }
}

TEST_F(DialogTest, ADialogWithoutMessagesIsRefusedWithAnErrorNamingIt) {
    DialogSO empty;
    empty.id = 77;
    empty.title = "Nothing to say";
    OpenDialog(empty);
    EXPECT_FALSE(Dialogs().IsDialogOpen());
    EXPECT_TRUE(log.ContainsFragment("dialog 77 \"Nothing to say\" has no messages"))
        << "an error line names it";
    // Longer than the opening wait of 1.5 s, so a typewriter started by mistake would have reached
    // the missing message by now.
    Run(2.0f);  // nothing is typed from a message that is not there
    OpenDialog(dialog);
    EXPECT_TRUE(Dialogs().IsDialogOpen()) << "the panel still opens a proper dialog";
}

TEST_F(DialogTest, AnEMailWithoutMessagesKeepsItsFieldsAndSaysWhichDialogItIs) {
    DialogSO empty;
    empty.id = 78;
    empty.title = "Blank mail";
    Object& mail = world->CreateObject("Mail");
    Text& title = mail.AddComponent<Text>();
    title.text = "as built";
    auto& texts = mail.AddComponent<EmailTextsController>();
    // The dialog and the title field are set before the first frame, which is when the controller
    // starts and looks at them.
    texts.dialogSO = &empty;
    texts.title = &title;
    Frame();
    // A dialog without messages leaves the built text standing instead of blanking it.
    EXPECT_EQ(title.text, "as built");
    EXPECT_TRUE(log.ContainsFragment("dialog 78 \"Blank mail\" has no messages"));

    // Fills the very object the controller points to; the update below has to read it again and
    // not rely on what it found at the start.
    empty.messages = {Message("Hello", "Привет")};
    empty.messages.front().title = "Subject";
    empty.messages.front().titleRu = "Тема";
    Game().SetPlayerLanguage("RU");
    texts.UpdateBaseOnLanguage();
    EXPECT_EQ(title.text, "Тема");
}

TEST_F(DialogTest, ADialogOpenedOverAnotherRestartsThePanelAndDropsTheFirstUnfinished) {
    DialogSO other;
    other.id = 9002;
    other.messages = {Message("Other.", "Другое.")};
    OpenDialog(dialog);
    Tap("DialogShade");
    Tap("DialogShade");
    // The first dialog must be past its first message, or the return to index 0 below would prove
    // nothing.
    ASSERT_EQ(Dialogs().messageIndex, 1);
    OpenDialog(other);
    EXPECT_EQ(Dialogs().messageIndex, 0);
    EXPECT_EQ(Dialogs().currentDialogSO, &other);
    // The wait of 1.5 s and six letters at 0.02 s make 1.62 s, so the text is complete without a
    // tap and the single tap that follows ends the dialog.
    Run(1.7f);
    EXPECT_EQ(DialogText(), "Other.");
    Tap("DialogShade");
    EXPECT_FALSE(Dialogs().IsDialogOpen());
    EXPECT_TRUE(other.wasShowed);
    // Being replaced is not being finished: the first dialog keeps its mark unset and can be shown
    // again.
    EXPECT_FALSE(dialog.wasShowed);
}

TEST_F(DialogTest, EveryAuthorHasAPortraitAndStrangersShowTheSystemDefender) {
    using C = MessageSO::Character;
    // The cast of 42 is an author outside the ones listed and has to fall back to the same picture
    // as jeeves.
    const std::pair<C, const char*> cases[] = {
        {C::anni, "anni"},
        {C::jeeves, "systemDefender"},
        {C::healthBar, "healthBar"},
        {C::damageBar, "damageBar"},
        {C::complexityBar, "complexityBar"},
        {C::currencyBar, "currencyBar"},
        {C::evilAnni, "evilAnni"},
        {C::blindNullifier, "blindNullifier"},
        {static_cast<C>(42), "systemDefender"},
    };
    for (const auto& [author, picture] : cases) {
        EXPECT_EQ(MessageAuthorAvatarController::PictureOf(author), picture);
        // Looks for the file in the source tree, so renaming a picture without changing the lookup
        // fails here and not as an empty portrait in the game.
        const std::string file = std::string(HB_SOURCE_DIR "/assets/sprites/") +
                                 MessageAuthorAvatarController::findImageByAuthor(author) + ".svg";
        EXPECT_TRUE(Files::Exists(file)) << file;
    }
}

TEST_F(DialogTest, RussianTextsOnlyForTheLanguageRU) {
    // The comparison is exact and minds the case: the lowercase ru gets the English text.
    for (const auto& [language, expected] : std::vector<std::pair<const char*, const char*>>{
             {"RU", "Привет"}, {"EN", "Hello"}, {"ru", "Hello"}}) {
        Game().SetPlayerLanguage(language);
        OpenDialog(dialog);
        // Completes the text at once. The dialog stays open, and the next round opens it again
        // over itself.
        Tap("DialogShade");
        EXPECT_EQ(DialogText(), expected) << language;
    }
}

TEST_F(DialogTest, ClosingADialogAfterTheStoryIsOverStartsTheBlackout) {
    auto& journal = Named(DialogController::kObjectName).AddComponent<test::EventJournal>();
    // Records this one event, so the list can be compared as a whole.
    journal.Listen({events::kBlackout});
    dialog.messages = {Message("The end.", "Конец.")};
    OpenDialog(dialog);
    Tap("DialogShade");
    Tap("DialogShade");
    // The same dialog and the same taps raise nothing here, so the blackout below must come from
    // the state of the story.
    EXPECT_TRUE(journal.raised.empty()) << "the story is not finished yet";
    // The story's last level won: no level follows it.
    ASSERT_TRUE(test::FinishStory(Game()));
    // Already shown once, the dialog still opens and closes as before, and its closing now raises
    // the event exactly once.
    OpenDialog(dialog);
    Tap("DialogShade");
    Tap("DialogShade");
    EXPECT_EQ(journal.raised, std::vector<std::string>{"Blackout"});
}

}  // namespace
}  // namespace hb
