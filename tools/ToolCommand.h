#pragma once
// hexbreach-tool's commands. Each command lives in its own <Name>Command.cpp and
// registers itself with HB_TOOL_COMMAND; main() dispatches on the first argument.

#include <string>
#include <vector>

namespace hb::tool {

/// Runs a command with the arguments after its name; returns the process exit code.
using CommandFn = int (*)(const std::vector<std::string>& args);

struct ToolCommand {
    const char* name;
    const char* summary;  ///< one line for `hexbreach-tool --help`
    CommandFn run;
};

/// Every registered command, sorted by name.
std::vector<ToolCommand>& Commands();

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, CommandFn run);
};

}  // namespace hb::tool

#define HB_TOOL_COMMAND(ident, name, summary, fn) \
    static ::hb::tool::CommandRegistrar hb_tool_command_##ident(name, summary, fn)
