// hexbreach-tool: content and debugging commands (see --help).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Version.h"
#include "tools/ToolCommand.h"

namespace hb::tool {

// Holds the command list and runs the command named by the first argument, passing on its exit
// code. Registrars in other source files fill the list during static initialisation, before main
// starts, and the order between files is unspecified. A function-local static is built on first
// use, so the list exists whichever registrar comes first.
std::vector<ToolCommand>& Commands() {
    static std::vector<ToolCommand> commands;
    return commands;
}

// Sorts after each insertion, so the list is in name order whenever it is read. Only the pointers
// are stored, so both texts must outlive the list, as string literals do.
CommandRegistrar::CommandRegistrar(const char* name, const char* summary, CommandFn run) {
    auto& all = Commands();
    all.push_back({name, summary, run});
    std::sort(all.begin(), all.end(),
              [](const ToolCommand& a, const ToolCommand& b) { return std::strcmp(a.name, b.name) < 0; });
}

}  // namespace hb::tool

namespace {

void PrintHelp() {
    std::printf(
        "hexbreach-tool: Hexbreach content and debugging tool\n\nUsage: hexbreach-tool <command> "
        "[options]\n\n");
    std::printf("Commands:\n");
    for (const auto& c : hb::tool::Commands()) std::printf("  %-16s %s\n", c.name, c.summary);
    std::printf("\nRun `hexbreach-tool <command> --help` for a command's options;\n");
    std::printf("`hexbreach-tool --version` prints the release.\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        // A missing command is a usage error and returns 2; help that was asked for returns 0.
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("hexbreach-tool %.*s\n", static_cast<int>(hb::Version().size()), hb::Version().data());
        return 0;
    }
    // argc is at least 2 here, so with no further arguments the range is empty and the command
    // gets an empty vector.
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const auto& c : hb::tool::Commands())
        if (c.name == std::string_view(argv[1])) return c.run(args);
    std::fprintf(stderr, "hexbreach-tool: unknown command '%s' (see --help)\n", argv[1]);
    return 2;
}
