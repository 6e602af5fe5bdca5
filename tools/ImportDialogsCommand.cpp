// hexbreach-tool import-dialogs: translated texts from export_dialogs.json back into the dialogs.
#include <cstdio>

#include "engine/base/Files.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentTooling.h"
#include "persistence/PersistanceHelper.h"
#include "tools/ContentCommandOptions.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// Runs as a dry run unless --write is given. Passing false for allowOut makes --out an unknown
// option here, as --write is for the export.
int RunImportDialogs(const std::vector<std::string>& args) {
    ContentCommandOptions o = ParseContentCommandOptions(args, false, true);
    if (o.help) {
        std::printf(
            "Usage: hexbreach-tool import-dialogs [--write] [--content DIR] [--data-dir DIR]\n\n"
            "Reads export_dialogs.json from the data folder and puts each message's English\n"
            "and Russian text back into its dialog. Without --write only reports how many\n"
            "messages would change; with --write rewrites the content's dialogs.json.\n\nOptions:\n"
            "  --write          rewrite dialogs.json in the content folder\n");
        PrintCommonContentOptions();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "import-dialogs: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    // ParseContentCommandOptions has already applied --data-dir, so this path follows it. The
    // check comes before the content load, so a missing export ends the command early.
    const std::filesystem::path exportFile =
        Files::PersistentDataPath() / PersistanceHelper::exportDialogsFileName;
    if (!Files::Exists(exportFile)) {
        std::fprintf(stderr, "import-dialogs: %s does not exist (run export-dialogs first)\n",
                     exportFile.string().c_str());
        return 1;
    }
    ContentLoadResult loaded = ContentDatabase::Load(o.contentDir);
    const std::filesystem::path dialogsPath = o.contentDir / ContentDatabase::dialogsFile;
    bool dialogsBroken = false;
    for (const ContentError& e : loaded.errors)
        if (e.file == dialogsPath.generic_string()) {
            std::fprintf(stderr, "%s\n", e.ToString().c_str());
            dialogsBroken = true;
        }
    // Rewriting a dialogs file that did not load cleanly would drop what could not be read.
    if (dialogsBroken) {
        std::fprintf(stderr, "import-dialogs: fix the dialogs file first\n");
        return 1;
    }
    // The texts are merged into the loaded database in memory, and the file text further down is
    // built from that same database. The merge therefore has to come before DialogsFileText.
    const int changed = PersistanceHelper::ReadMessagesInfo(loaded.database->Dialogs());
    // The dry run leaves after the real merge, so its count is the one --write would report for
    // the same input. The merged database is simply dropped.
    if (!o.write) {
        std::printf("%d message(s) would change; run with --write to update %s\n", changed,
                    dialogsPath.string().c_str());
        return 0;
    }
    // A returned value means failure and holds the message; an empty result means the file was
    // written. The write also happens when the count is 0.
    if (auto error = Files::WriteTextAtomic(dialogsPath,
                                            ContentTooling::DialogsFileText(loaded.database->Dialogs()))) {
        std::fprintf(stderr, "import-dialogs: %s\n", error->c_str());
        return 1;
    }
    std::printf("%d message(s) changed in %s\n", changed, dialogsPath.string().c_str());
    return 0;
}

}  // namespace
}  // namespace hb::tool

HB_TOOL_COMMAND(import_dialogs, "import-dialogs", "put texts from export_dialogs.json back into the dialogs",
                hb::tool::RunImportDialogs);
