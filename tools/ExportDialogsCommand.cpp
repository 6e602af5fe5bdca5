// hexbreach-tool export-dialogs: every message text, for translators.
#include <cstdio>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentTooling.h"
#include "persistence/PersistanceHelper.h"
#include "tools/ContentCommandOptions.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// Returns 0 after a finished export or the help text, 1 when the dialogs or the write fail, and 2
// for bad arguments. Help is tested before the parse error, so a command line holding both --help
// and an unknown option still prints the usage.
int RunExportDialogs(const std::vector<std::string>& args) {
    ContentCommandOptions o = ParseContentCommandOptions(args, true, false);
    if (o.help) {
        std::printf(
            "Usage: hexbreach-tool export-dialogs [--out FILE] [--content DIR] [--data-dir DIR]\n\n"
            "Writes the English and Russian text of every dialog message to\n"
            "export_dialogs.json in the data folder (or FILE).\n\nOptions:\n"
            "  --out FILE       write here instead\n");
        PrintCommonContentOptions();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "export-dialogs: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    ContentLoadResult loaded = ContentDatabase::Load(o.contentDir);
    // The loop below compares paths as text, so this one is put in generic form, with forward
    // slashes on Windows too.
    const std::string dialogsFile = (o.contentDir / ContentDatabase::dialogsFile).generic_string();
    bool dialogsBroken = false;
    // Errors in other content files are passed over. Matching ones are all printed before the
    // command gives up, so one run lists them together.
    for (const ContentError& e : loaded.errors)
        if (e.file == dialogsFile) {
            std::fprintf(stderr, "%s\n", e.ToString().c_str());
            dialogsBroken = true;
        }
    if (dialogsBroken) {
        std::fprintf(stderr, "export-dialogs: fix the dialogs file first\n");
        return 1;
    }
    MessageForExportListDTO list = ContentTooling::CollectMessagesForExport(loaded.database->Dialogs());
    bool ok;
    std::filesystem::path target;
    if (o.outFile) {
        target = *o.outFile;
        auto error = Files::WriteTextAtomic(target, ToJsonText(list));
        if (error) std::fprintf(stderr, "export-dialogs: %s\n", error->c_str());
        ok = !error;
    } else {
        // The helper gets just the list and chooses its own destination. The target built here
        // serves the closing message, so the two must keep naming the same file.
        target = Files::PersistentDataPath() / PersistanceHelper::exportDialogsFileName;
        ok = PersistanceHelper::ExportMessagesToFile(list);
    }
    if (!ok) return 1;
    std::printf("exported %zu messages to %s\n", list.allMessages.size(), target.string().c_str());
    return 0;
}

}  // namespace
}  // namespace hb::tool

HB_TOOL_COMMAND(export_dialogs, "export-dialogs", "write every dialog message text to export_dialogs.json",
                hb::tool::RunExportDialogs);
