#pragma once
// What the content commands of hexbreach-tool do, callable from tests: the message
// export for translators, the import back into the dialog records, and the default
// save files built from the records in their story-reset state.

#include <filesystem>
#include <string>

#include "persistence/AbilitiesListDTO.h"
#include "persistence/ContentError.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/MessageForExportListDTO.h"
#include "persistence/PlayerInfoDTO.h"

namespace hb {

class ContentDatabase;
struct DialogsListSO;

namespace ContentTooling {

/// Every message of every dialog, dialog by dialog in authored order.
MessageForExportListDTO CollectMessagesForExport(const DialogsListSO& dialogs);

/// The four default save files a new story starts from.
struct DefaultSaveFiles {
    LevelsListDTO levels;
    DialogsListDTO dialogs;
    AbilitiesListDTO abilities;
    PlayerInfoDTO player;
};

/// Resets the database's level, dialog and ability records as a story restart does and
/// builds one entry per record from them (the player record of a new story: all 0).
DefaultSaveFiles BuildDefaultSaveFiles(ContentDatabase& database);

/// Writes the four files into Files::ResourcePath()/defaults. False on a write error.
bool WriteDefaultSaveFiles(const DefaultSaveFiles& files);

/// The dialogs file text for the records as they are now (after an import).
std::string DialogsFileText(const DialogsListSO& dialogs);

}  // namespace ContentTooling

}  // namespace hb
