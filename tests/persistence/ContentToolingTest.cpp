// The translators' round trip (export, edit, import back into the dialogs file) and
// the rewrite of dialogs.json, which must not churn a file that did not change.

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentTooling.h"
#include "persistence/DialogSO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/PersistenceTestSupport.h"

namespace hb {
namespace {

TEST(ContentToolingTest, RewritingUnchangedDialogsGivesTheShippedFileByteForByte) {
    ContentLoadResult loaded = ContentDatabase::Load(test::SourceContentDir());
    // The database is dereferenced on the next line, so a failed load has to end the test here.
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(ContentTooling::DialogsFileText(loaded.database->Dialogs()),
              Files::ReadText(test::SourceContentDir() / "dialogs.json"));
}

TEST(ContentToolingTest, ExportedTextsComeBackIntoTheirMessagesAndStrangersAreSkipped) {
    test::PersistenceFolders folders;
    ContentLoadResult loaded = ContentDatabase::Load(folders.Content());
    ContentDatabase& db = *loaded.database;
    MessageForExportListDTO list = ContentTooling::CollectMessagesForExport(db.Dialogs());
    size_t messages = 0;
    for (const DialogSO* d : db.Dialogs().allDialogs) messages += d->messages.size();
    // The export holds one entry per message, not per dialog, so its size must equal the sum over
    // all dialogs.
    ASSERT_EQ(list.allMessages.size(), messages);
    // Index 1 is expected to be the second message of the first dialog, which shows that the
    // export follows dialog order and then message order. The first dialog therefore needs at
    // least two messages.
    EXPECT_EQ(list.allMessages[1].dialogId, db.Dialogs().allDialogs[0]->id);
    EXPECT_EQ(list.allMessages[1].id, db.Dialogs().allDialogs[0]->messages[1].id);

    MessageForExportDTO& edited = list.allMessages[1];
    edited.content = "Edited";
    edited.contentRu = "Исправлено";
    // Each stranger breaks one half of the address: this one has an unknown dialog with a known
    // message id, the next a known dialog with an unknown message id.
    MessageForExportDTO strangerDialog = edited;
    strangerDialog.dialogId = 9999;
    MessageForExportDTO strangerMessage = edited;
    strangerMessage.id = 9999;
    list.allMessages.push_back(strangerDialog);
    list.allMessages.push_back(strangerMessage);
    ASSERT_TRUE(PersistanceHelper::ExportMessagesToFile(list));

    // The result counts changed messages, not entries read. The file holds all messages plus two
    // strangers, yet only one text differs from the database, so the answer is 1.
    EXPECT_EQ(PersistanceHelper::ReadMessagesInfo(db.Dialogs()), 1);

    const MessageSO& m = db.FindDialog(edited.dialogId)->messages[1];
    EXPECT_EQ(m.content, "Edited");
    EXPECT_EQ(m.contentRu, "Исправлено");
    // Written back and read again, the dialogs file holds the new texts and still loads clean.
    ASSERT_FALSE(Files::WriteTextAtomic(folders.Content() / "dialogs.json",
                                        ContentTooling::DialogsFileText(db.Dialogs())));
    ContentLoadResult again = ContentDatabase::Load(folders.Content());
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.database->FindDialog(edited.dialogId)->messages[1].contentRu, "Исправлено");
}

TEST(ContentToolingTest, ImportWithoutAnExportFileLogsAndChangesNothing) {
    test::PersistenceFolders folders;
    ContentLoadResult loaded = ContentDatabase::Load(folders.Content());
    // The serialised text serves as a snapshot, so a change to any dialog text that goes into the
    // file would show in the comparison at the end.
    const std::string before = ContentTooling::DialogsFileText(loaded.database->Dialogs());
    LogCapture log;
    EXPECT_EQ(PersistanceHelper::ReadMessagesInfo(loaded.database->Dialogs()), 0);
    EXPECT_TRUE(log.ContainsFragment("export_dialogs.json"));
    EXPECT_EQ(ContentTooling::DialogsFileText(loaded.database->Dialogs()), before);
}

}  // namespace
}  // namespace hb
