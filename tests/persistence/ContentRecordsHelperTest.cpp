// Applying the saved state to the content records: which flags move, entries without
// records, records without entries, duplicate ids, and the survival ability reply.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentRecordsHelper.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"

namespace hb {
namespace {

// Owns the records of a test and offers the raw pointers from which the list objects are built.
// Each record has its own heap allocation, so the references returned by Add stay valid while both
// vectors grow. The Records object must outlive the list object that points into it.
template <class T>
struct Records {
    std::vector<std::unique_ptr<T>> store;
    std::vector<T*> list;
    // Ids are not checked for duplicates, and the test with two records of the same id depends on
    // that. The tests add all their records before building the list object from list.
    T& Add(int id) {
        store.push_back(std::make_unique<T>());
        store.back()->id = id;
        list.push_back(store.back().get());
        return *store.back();
    }
};

TEST(ContentRecordsHelperTest, LevelsTakeTheFourStateFlagsAndNothingElse) {
    Records<LevelSO> r;
    LevelSO& three = r.Add(3);
    three.title = "Kestrel";
    three.actId = 1;
    three.isAlwaysVictory = true;
    LevelSO& four = r.Add(4);
    four.isAvailable = true;  // no saved entry: keeps what it has
    LevelsListSO levels{r.list};

    LevelsListDTO saved;
    LevelDTO entry;
    entry.id = 3;
    // The title and actId differ from the record's on purpose: if the update copied them, the
    // checks for "Kestrel" and act 1 below would fail.
    entry.title = "Something else";
    entry.actId = 3;
    entry.isAvailable = entry.isComplete = entry.isUnlocked = entry.blockedForThisRun = true;
    LevelDTO orphan;  // no level record with id 7: skipped, the start goes on
    orphan.id = 7;
    orphan.isComplete = true;
    // The orphan comes first, so an update that stopped at an unknown id would never reach level 3
    // and the test would fail.
    saved.allGameLevels = {orphan, entry};

    ContentRecordsHelper::UpdateLevelsListSOWithUsersData(levels, saved);

    EXPECT_TRUE(three.isAvailable && three.isComplete && three.isUnlocked && three.blockedForThisRun);
    EXPECT_EQ(three.title, "Kestrel");
    EXPECT_EQ(three.actId, 1);
    EXPECT_TRUE(three.isAlwaysVictory);
    EXPECT_TRUE(four.isAvailable);
    EXPECT_FALSE(four.isComplete);
}

TEST(ContentRecordsHelperTest, OnlyTheFirstRecordWithAnIdReceivesTheSavedState) {
    Records<LevelSO> levels;
    LevelSO& first = levels.Add(3);
    LevelSO& second = levels.Add(3);
    // The authored flag is the opposite of what the saved entry holds. If the entry also reached
    // the second record, isAvailable would drop to false and isComplete would rise to true. The
    // ability pair below works the same way with isPurchased and isAvailableForPurchase.
    second.isAvailable = true;
    Records<AbilitySO> abilities;
    AbilitySO& a1 = abilities.Add(5);
    AbilitySO& a2 = abilities.Add(5);
    a2.isPurchased = true;
    LevelsListSO levelList{levels.list};
    AbilitiesListSO abilityList{abilities.list};

    LevelsListDTO savedLevels;
    LevelDTO l;
    l.id = 3;
    l.isComplete = true;
    savedLevels.allGameLevels = {l};
    AbilitiesListDTO savedAbilities;
    AbilityDTO a;
    a.id = 5;
    a.isAvailableForPurchase = true;
    savedAbilities.allAbilities = {a};

    ContentRecordsHelper::UpdateLevelsListSOWithUsersData(levelList, savedLevels);
    ContentRecordsHelper::UpdateAbilitiesListSOWithUserData(abilityList, savedAbilities);

    EXPECT_TRUE(first.isComplete);
    EXPECT_FALSE(first.isAvailable);
    EXPECT_FALSE(second.isComplete);
    EXPECT_TRUE(second.isAvailable);  // authored flags kept
    EXPECT_TRUE(a1.isAvailableForPurchase);
    EXPECT_FALSE(a1.isPurchased);
    EXPECT_FALSE(a2.isAvailableForPurchase);
    EXPECT_TRUE(a2.isPurchased);
}

TEST(ContentRecordsHelperTest, ADialogEntryWithoutRecordIsLoggedOncePerSynchronisation) {
    Records<DialogSO> r;
    DialogSO& one = r.Add(1);
    DialogsListSO dialogs{r.list};
    DialogsListDTO saved;
    // The entry without a record precedes the valid one, so dialog 1 being marked as shown also
    // proves that the unknown id 9 did not end the loop.
    saved.allDialogs = {DialogDTO{.id = 9, .wasShowed = true}, DialogDTO{.id = 1, .wasShowed = true}};
    LogCapture log;

    ContentRecordsHelper::UpdateDialogsListSOWithUserData(dialogs, saved);
    ContentRecordsHelper::UpdateDialogsListSOWithUserData(dialogs, saved);

    int lines = 0;
    // The comparison yields 0 or 1, so the sum counts exact matches. Two calls with one unknown
    // entry each must give 2: a warning remembered across calls would give 1, and one repeated
    // within a call would give more.
    for (const LogLine& line : log.Lines()) lines += line.text == "Some null dialog found: 9";
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(one.wasShowed);
}

TEST(ContentRecordsHelperTest, ASurvivalReplyMakesEveryListedAbilityAvailableAtItsLevel) {
    Records<SurvivalAbilitySO> r;
    SurvivalAbilitySO& four = r.Add(4);
    four.level = 3;
    SurvivalAbilitySO& five = r.Add(5);
    five.level = 2;  // absent from the reply: keeps the previous reply's values
    five.currencyCost = 100;
    SurvivalAbilitiesListSO abilities{r.list};

    ContentRecordsHelper::UpdateSurvivalAbilitiesListSOWithUserData(
        abilities,
        {SurvivalAbilityDTO{.id = 4, .currencyCost = 999, .level = 0}, SurvivalAbilityDTO{.id = 77}});

    // The reply entry for id 4 does not set availability itself; being listed is enough. Its level
    // replaces the record's even when lower, here 3 by 0, and id 77, which has no record, does not
    // disturb the result.
    EXPECT_TRUE(four.isAvailableForPurchase);
    EXPECT_EQ(four.level, 0);
    EXPECT_EQ(four.currencyCost, 0);  // prices are content, never taken from the reply
    EXPECT_FALSE(five.isAvailableForPurchase);
    EXPECT_EQ(five.level, 2);
}

}  // namespace
}  // namespace hb
