/*
 * Turns the loaded records into what gets written out: a flat message list, the default save files
 * and the text of the dialogs file. Building the save files and writing them are separate steps,
 * so a caller can look at the result before it reaches the disk.
 */
#include "persistence/ContentTooling.h"

#include "persistence/ContentDatabase.h"
#include "persistence/ContentJson.h"
#include "persistence/PersistanceHelper.h"

namespace hb::ContentTooling {

MessageForExportListDTO CollectMessagesForExport(const DialogsListSO& dialogs) {
    MessageForExportListDTO list;
    // Each message is exported with its dialog's id, because a message id has to be unique only
    // within its own dialog.
    for (const DialogSO* dialog : dialogs.allDialogs)
        for (const MessageSO& message : dialog->messages)
            list.allMessages.push_back(MessageForExportDTO::CreateFromSO(message, dialog->id));
    return list;
}

DefaultSaveFiles BuildDefaultSaveFiles(ContentDatabase& database) {
    // Has to come before the copies below, which are taken from the records' current state. The
    // caller's database stays reset afterwards.
    PersistanceHelper::ResetRecords(&database.Levels(), &database.Dialogs(), &database.Abilities(),
                                    database.Roles().storyIds);
    DefaultSaveFiles files;
    for (const LevelSO* level : database.Levels().allGameLevels)
        files.levels.allGameLevels.push_back(LevelDTO::CreateFromSO(*level));
    for (const DialogSO* dialog : database.Dialogs().allDialogs)
        files.dialogs.allDialogs.push_back(DialogDTO::CreateFromSO(*dialog));
    for (const AbilitySO* ability : database.Abilities().allAbilities)
        files.abilities.allAbilities.push_back(AbilityDTO::CreateFromSO(*ability));
    return files;
}

bool WriteDefaultSaveFiles(const DefaultSaveFiles& files) {
    bool ok = PersistanceHelper::SaveLevelsToResources(files.levels);
    // The call stands before `&& ok`, so an earlier failure does not keep the remaining files from
    // being written.
    ok = PersistanceHelper::SaveDialogsToResources(files.dialogs) && ok;
    ok = PersistanceHelper::SaveAbilitiesToResources(files.abilities) && ok;
    ok = PersistanceHelper::SavePlayerInfoToResources(files.player) && ok;
    return ok;
}

std::string DialogsFileText(const DialogsListSO& dialogs) {
    Json list = Json::array();
    for (const DialogSO* dialog : dialogs.allDialogs) {
        Json j;
        to_json(j, *dialog);
        list.push_back(std::move(j));
    }
    Json root = Json::object();
    root["allDialogs"] = std::move(list);
    return DumpJson(root) + "\n";
}

}  // namespace hb::ContentTooling
