/*
 * Turns a command's words into a map from option name to value, from which the lookups answer.
 * Parsing stops at the first word it cannot place and then gives no options at all.
 */
#include "tools/ToolOptions.h"

#include <algorithm>
#include <ostream>

namespace Dorvane::Tools {

std::optional<ToolOptions> ToolOptions::Parse(const std::vector<std::string>& args,
                                              std::initializer_list<std::string_view> known, std::ostream& err,
                                              std::initializer_list<std::string_view> flags) {
    ToolOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The prefix test must come first: substr(2) throws on a word shorter than two characters.
        if (arg.starts_with("--") && std::find(flags.begin(), flags.end(), std::string_view(arg).substr(2)) != flags.end()) {
            options.values[arg.substr(2)] = "";
            continue;
        }
        if (!arg.starts_with("--") || std::find(known.begin(), known.end(), std::string_view(arg).substr(2)) == known.end()) {
            err << "unknown argument \"" << arg << "\"\n";
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            err << arg << " needs a value\n";
            return std::nullopt;
        }
        // The next word is taken whatever it looks like, even with a leading "--". A repeated
        // option keeps its last value.
        options.values[arg.substr(2)] = args[++i];
    }
    return options;
}

// A flag is stored with an empty value, so asking for it gives that and not the fallback.
std::string ToolOptions::Get(std::string_view name, const std::string& fallback) const {
    const auto it = values.find(std::string(name));
    return it == values.end() ? fallback : it->second;
}

std::filesystem::path ToolOptions::ContentFolder() const { return Get("content", DORVANE_DEFAULT_CONTENT_DIR); }

}  // namespace Dorvane::Tools
