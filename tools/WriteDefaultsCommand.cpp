// hexbreach-tool write-defaults: the default save files of a new story, from the content.
#include <cstdio>

#include "persistence/ContentDatabase.h"
#include "persistence/ContentTooling.h"
#include "tools/ContentCommandOptions.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// Loads the content, builds the default save files from it in memory and then writes them out.
// Each stage starts only if the one before it succeeded, so content with load errors never
// replaces existing defaults. Bad options return 2, a failed load or write returns 1.
int RunWriteDefaults(const std::vector<std::string>& args) {
    ContentCommandOptions o = ParseContentCommandOptions(args, false, false);
    if (o.help) {
        std::printf(
            "Usage: hexbreach-tool write-defaults [--content DIR]\n\n"
            "Rewrites defaults/default_levels_data.json, default_dialogs_data.json,\n"
            "default_abilities_data.json and default_player_data.json in the content folder\n"
            "from the level, dialog and upgrade records in the state a story restart leaves.\n\nOptions:\n");
        PrintCommonContentOptions();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "write-defaults: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    ContentLoadResult loaded = ContentDatabase::Load(o.contentDir);
    // The build step below dereferences loaded.database, so it must stay behind this check.
    if (!loaded.ok()) {
        for (const ContentError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        std::fprintf(stderr, "write-defaults: the content does not load cleanly; nothing written\n");
        return 1;
    }
    const ContentTooling::DefaultSaveFiles files = ContentTooling::BuildDefaultSaveFiles(*loaded.database);
    // Returns before the summary, so the "wrote" line appears only after the write reported
    // success.
    if (!ContentTooling::WriteDefaultSaveFiles(files)) return 1;
    std::printf("wrote the default save files for %zu levels, %zu dialogs and %zu upgrades to %s\n",
                files.levels.allGameLevels.size(), files.dialogs.allDialogs.size(),
                files.abilities.allAbilities.size(), (o.contentDir / "defaults").string().c_str());
    return 0;
}

}  // namespace
}  // namespace hb::tool

// The first argument becomes part of a variable name, where a hyphen is not allowed, hence
// write_defaults beside the "write-defaults" users type.
HB_TOOL_COMMAND(write_defaults, "write-defaults", "regenerate the default save files from the content",
                hb::tool::RunWriteDefaults);
