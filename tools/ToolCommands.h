#pragma once
// The command table of dorvane-tools. To add a command, write its Run function in a file of its own and
// add one row to ToolCommands.cpp.
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace Dorvane::Tools {

struct CommandContext {
    std::vector<std::string> args;  // after the command name
    std::ostream& out;
    std::ostream& err;
};

struct ToolCommand {
    const char* name;
    const char* usage;    // the arguments, e.g. "[--content DIR]"
    const char* summary;  // one line
    // 0: done; 1: the content or the input is bad (nothing changed); 2: the command line is wrong.
    int (*run)(CommandContext& context);
};

std::span<const ToolCommand> ToolCommands();

// Dispatches argv[1] to its command; "help" or nothing prints the table.
int RunTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace Dorvane::Tools
