// hexbreach-tool validate: checks the content folder and its default save files.
#include <cstdio>

#include "persistence/ContentValidator.h"
#include "tools/ContentCommandOptions.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// Checks a content folder and reports what is wrong with it, leaving the checks themselves to
// ContentValidator. Help is handled before option errors, so asking for help returns 0 even if an
// error was recorded too. Bad options return 2 and content problems 1, which lets a script tell
// them apart.
int RunValidate(const std::vector<std::string>& args) {
    ContentCommandOptions o = ParseContentCommandOptions(args, false, false);
    if (o.help) {
        std::printf(
            "Usage: hexbreach-tool validate [--content DIR]\n\n"
            "Checks every content file: readable JSON, unique ids, references that resolve,\n"
            "dialogs with messages, the fixed level and upgrade ids, texts in both languages,\n"
            "node counts that fit their grids, and default save files that match a new story.\n"
            "Prints one line per problem; exit code 0 when clean, 1 otherwise.\n\nOptions:\n");
        PrintCommonContentOptions();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "validate: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    ContentErrors errors = ContentValidator::ValidateFolder(o.contentDir);
    // Problems go to stdout and the count to stderr, so redirected output holds just the list, one
    // entry per line.
    for (const ContentError& e : errors) std::printf("%s\n", e.ToString().c_str());
    if (!errors.empty()) {
        std::fprintf(stderr, "validate: %zu problem(s) in %s\n", errors.size(),
                     o.contentDir.string().c_str());
        return 1;
    }
    std::printf("content OK: %s\n", o.contentDir.string().c_str());
    return 0;
}

}  // namespace
}  // namespace hb::tool

// Creates a static registrar, so the command is in the list before main looks it up.
HB_TOOL_COMMAND(validate, "validate", "check the content folder and its default save files",
                hb::tool::RunValidate);
